#!/usr/bin/env bash
# Refreshing a source of 150,000 files against adding it, in the same run: the refresh walks
# the folder again, compares and swaps the source in, so it may cost at most 1.2x the add.
# CPU seconds, best of three runs of each side, the catalogue in memory (bench_actualisation).
# Prints "actualisation: X s / Y s = R (max 1.2)"; exits 1 above the max or on a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$BUILD" -j2 --target bench_actualisation >/dev/null
ARBRE=/tmp/cartulane-bench-arbre-150000
MAX=1.2

if [ ! -d "$ARBRE" ]; then
    # 1,500 folders of 100 files in three levels, sizes and dates spread out.
    rm -rf "$ARBRE.partiel"
    python3 - "$ARBRE.partiel" <<'PY'
import os, sys
racine = sys.argv[1]
for d in range(1500):
    dossier = os.path.join(racine, f"niveau{d % 15:02d}", f"groupe{d % 100:03d}", f"dossier{d:04d}")
    os.makedirs(dossier, exist_ok=True)
    for f in range(100):
        chemin = os.path.join(dossier, f"fichier_{d:04d}_{f:03d}.dat")
        with open(chemin, "wb") as sortie:
            sortie.truncate((d * 100 + f) % 70000)
        os.utime(chemin, (1_000_000_000 + d * 3600 + f, 1_000_000_000 + d * 3600 + f))
PY
    mv "$ARBRE.partiel" "$ARBRE"
fi

find "$ARBRE" >/dev/null
fichiers=$(find "$ARBRE" -type f | wc -l)
mesures=$("$BUILD/bench/bench_actualisation" "$ARBRE")
read -r _ ajout n < <(echo "$mesures" | grep '^ajout ')
read -r _ actualisation n2 < <(echo "$mesures" | grep '^actualisation ')
if [ "$n" != "$fichiers" ] || [ "$n2" != "$fichiers" ]; then
    echo "actualisation: $n / $n2 fichiers catalogues, $fichiers dans l'arbre" >&2
    exit 1
fi
R=$(echo "$actualisation / $ajout" | bc -l)
printf 'actualisation de %s fichiers: %.3f s / ajout %.3f s = %.2f (max %s)\n' \
    "$fichiers" "$actualisation" "$ajout" "$R" "$MAX"
awk -v r="$R" -v m="$MAX" 'BEGIN { exit !(r <= m) }'
