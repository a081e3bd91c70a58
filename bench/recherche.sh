#!/usr/bin/env bash
# Name search over a 1,000,000-record catalogue against `grep -c -i -F` over its unpacked
# text (at most 2x), and a duplicate search and all duplicates against that name search
# (at most 1x and 1.5x), in the same run. Times are CPU seconds (user + system), the best of five runs on each side, so
# that other work on the machine weighs less on the ratios.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
if [ ! -x "$BUILD/bench/bench_recherche" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target bench_recherche >/dev/null
fi
CATALOGUE=${CATALOGUE:-/tmp/cartulane_bench_1000000.ctn}
if [ ! -f "$CATALOGUE" ]; then
    python3 bench/generer_catalogue.py "$CATALOGUE" --fichiers 1000000 --dossiers 50000
fi
TEXTE=${TEXTE:-photo}
TXT=$(mktemp /tmp/cartulane_bench_recherche.XXXXXX)
trap 'rm -f "$TXT" "$TXT.n"' EXIT
tail -c +5 "$CATALOGUE" | zlib-flate -uncompress >"$TXT"

grep_cpu() { # best CPU time of five runs of grep
    local meilleur=1000 t i
    for i in 1 2 3 4 5; do
        # Not to /dev/null: grep would then stop at the first match.
        t=$( { TIMEFORMAT='%3U %3S'; time LC_ALL=C.UTF-8 grep -c -i -F "$TEXTE" "$TXT" >"$TXT.n"; } 2>&1 )
        t=$(echo "$t" | awk '{ print $1 + $2 }')
        meilleur=$(echo "if ($t < $meilleur) $t else $meilleur" | bc -l)
    done
    echo "$meilleur"
}

ref=$(grep_cpu)
lignes=$(LC_ALL=C.UTF-8 grep -c -i -F "$TEXTE" "$TXT")
mesures=$("$BUILD/bench/bench_recherche" "$CATALOGUE" "$TEXTE")
ref2=$(grep_cpu)
ref=$(echo "if ($ref2 < $ref) $ref2 else $ref" | bc -l)
read -r _ nom trouves < <(echo "$mesures" | grep '^recherche ')
read -r _ doubles identiques < <(echo "$mesures" | grep '^doubles ')
read -r _ tous lignesTous < <(echo "$mesures" | grep '^tousdoubles ')

echo "recherche de \"$TEXTE\": $trouves noms trouves (grep: $lignes lignes); doubles: $identiques"
printf 'recherche: %.3f s / %.3f s = %.2f (max 2)\n' "$nom" "$ref" "$(echo "$nom / $ref" | bc -l)"
printf 'doubles: %.3f s / %.3f s = %.2f (max 1)\n' "$doubles" "$nom" "$(echo "$doubles / $nom" | bc -l)"
printf 'tous les doubles (%s lignes): %.3f s / %.3f s = %.2f (max 1.5)\n' "$lignesTous" "$tous" \
    "$nom" "$(echo "$tous / $nom" | bc -l)"
awk -v r="$(echo "$tous / $nom" | bc -l)" 'BEGIN { exit !(r <= 1.5) }'
