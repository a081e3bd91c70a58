#!/usr/bin/env bash
# Runs every benchmark, each building the current sources in Release first, and prints
# each figure as ours / reference = ratio. The last line names the benchmarks that fell
# short (a failure of their own side, a count that differs from the reference's, a figure
# above its limit); the status is then 1.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
export BUILD=$PWD/build-bench
# The references' tools: zlib-flate (qpdf), pigz and GNU time.
bash scripts/installer.sh qpdf pigz time || exit 1
echecs=()
for script in bench/*.sh; do
    case "$script" in
    bench/run.sh | bench/commun.sh) continue ;;
    esac
    nom=$(basename "$script" .sh)
    echo "== $nom"
    bash "$script" || echecs+=("$nom")
done
if [ ${#echecs[@]} -gt 0 ]; then
    echo "Benchmarks en echec : ${echecs[*]}"
    exit 1
fi
echo "Tous les benchmarks tiennent leurs limites."
