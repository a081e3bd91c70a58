#!/usr/bin/env bash
# The main window on a 1,000,000-record, 50,000-folder catalogue, offscreen: opening it
# until the tree shows it, listing folders by node clicks, removing a source; each with the
# longest time the window went without handling its events.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
if [ ! -x "$BUILD/bench/bench_fenetre" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target bench_fenetre >/dev/null
fi
CATALOGUE=${CATALOGUE:-/tmp/cartulane_bench_1000000.ctn}
if [ ! -f "$CATALOGUE" ]; then
    python3 bench/generer_catalogue.py "$CATALOGUE" --fichiers 1000000 --dossiers 50000
fi
cat "$CATALOGUE" >/dev/null
QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_fenetre" "$CATALOGUE"
