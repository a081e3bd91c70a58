#!/usr/bin/env bash
# clang-tidy over the core library (catalogue/, scan/, search/) with the checks of
# .clang-tidy; any warning fails. Uses the compile commands of build/ (scripts/tests.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer.sh clang-tidy
[ -f build/compile_commands.json ] || bash scripts/construire.sh
ls catalogue/*.cpp scan/*.cpp search/*.cpp |
    xargs -P "$(nproc)" -n 4 clang-tidy -p build --quiet --warnings-as-errors='*'
