#!/usr/bin/env bash
# The search window's sort by value at about 560,000 results, offscreen: each header click
# within 0.5 s, no freeze of the window longer than 50 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
if [ ! -x "$BUILD/bench/bench_tri_valeurs" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target bench_tri_valeurs >/dev/null
fi
CATALOGUE=${CATALOGUE:-/tmp/cartulane_bench_1000000.ctn}
if [ ! -f "$CATALOGUE" ]; then
    python3 bench/generer_catalogue.py "$CATALOGUE" --fichiers 1000000 --dossiers 50000
fi
# "o" is in half of the generated names and in every ".doc": about 560,000 rows.
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_tri_valeurs" "$CATALOGUE" o
