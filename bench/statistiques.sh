#!/usr/bin/env bash
# "Propriétés de la source" over a 1,000,000-record catalogue against a name search over the
# same records, in the same run (best CPU seconds of five): at most 1x. The counts must be
# those of the catalogue.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
if [ ! -x "$BUILD/bench/bench_statistiques" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target bench_statistiques >/dev/null
fi
CATALOGUE=${CATALOGUE:-/tmp/cartulane_bench_1000000.ctn}
if [ ! -f "$CATALOGUE" ]; then
    python3 bench/generer_catalogue.py "$CATALOGUE" --fichiers 1000000 --dossiers 50000
fi
mesures=$("$BUILD/bench/bench_statistiques" "$CATALOGUE" photo)
read -r _ stat fichiers < <(echo "$mesures" | grep '^statistiques ')
read -r _ nom trouves < <(echo "$mesures" | grep '^recherche ')
echo "statistiques de la premiere source: $fichiers fichiers; recherche de \"photo\": $trouves noms"
[ "$fichiers" -gt 0 ] && [ "$trouves" -gt 0 ] || { echo "statistiques: comptes vides"; exit 1; }
printf 'statistiques: %.3f s / %.3f s = %.2f (max 1)\n' "$stat" "$nom" "$(echo "$stat / $nom" | bc -l)"
echo "$stat <= $nom" | bc -l | grep -q 1
