#!/usr/bin/env bash
# Builds with AddressSanitizer and UBSan into build-asan/ and runs every test there: any
# memory error, leak or undefined behaviour fails the test that met it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCARTULANE_SANITIZE=ON \
    -DCARTULANE_WERROR=ON >/dev/null
cmake --build build-asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
