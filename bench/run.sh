#!/usr/bin/env bash
# Runs every benchmark in one go and prints each figure as ours / reference = ratio.
set -uo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-bench -j"$(nproc)" >/dev/null || exit 1
export BUILD=$PWD/build-bench
"$BUILD/bench/bench_listage"
for script in bench/*.sh; do
    [ "$script" = bench/run.sh ] && continue
    case "$script" in
    bench/ajout.sh) bash "$script" "$BUILD/cartulane-cli" ;;
    *) bash "$script" ;;
    esac
done
