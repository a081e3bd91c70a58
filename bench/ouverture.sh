#!/usr/bin/env bash
# Opening a 1,000,000-record, 50,000-folder catalogue against unpacking it with zlib-flate
# and counting its lines, in the same run: time at most 2x, peak memory at most 3x the
# unpacked text.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
if [ ! -x "$BUILD/bench/bench_ouverture" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target bench_ouverture >/dev/null
fi
CATALOGUE=${CATALOGUE:-/tmp/cartulane_bench_1000000.ctn}
if [ ! -f "$CATALOGUE" ]; then
    python3 bench/generer_catalogue.py "$CATALOGUE" --fichiers 1000000 --dossiers 50000
fi

secondes() { # runs the command given, prints its wall time in seconds
    local debut fin
    debut=$(date +%s.%N)
    "$@" >/dev/null
    fin=$(date +%s.%N)
    echo "$fin - $debut" | bc -l
}
reference() { tail -c +5 "$CATALOGUE" | zlib-flate -uncompress | wc -l; }

# Warm the page cache so that both sides read the file from memory, then take the best of
# three interleaved runs of each side.
cat "$CATALOGUE" >/dev/null
minimum() { echo "if ($1 < $2) $1 else $2" | bc -l; }
ref=999999
nous=999999
pic=0
for _ in 1 2 3; do
    ref=$(minimum "$(secondes reference)" "$ref")
    read -r n p fiches dossiers < <("$BUILD/bench/bench_ouverture" "$CATALOGUE")
    nous=$(minimum "$n" "$nous")
    pic=$(echo "if ($p > $pic) $p else $pic" | bc -l)
done
texte=$(tail -c +5 "$CATALOGUE" | zlib-flate -uncompress | wc -c)
texte_mb=$(echo "$texte / 1048576" | bc -l)

echo "ouverture de $fiches fiches et $dossiers dossiers (meilleur de 3)"
printf 'ouverture: %.2f s / %.2f s = %.2f (max 2)\n' "$nous" "$ref" "$(echo "$nous / $ref" | bc -l)"
printf 'memoire: %.0f MB / %.0f MB texte = %.2f (max 3)\n' "$pic" "$texte_mb" \
    "$(echo "$pic / $texte_mb" | bc -l)"
