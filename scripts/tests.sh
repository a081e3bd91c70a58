#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer.sh
bash scripts/construire.sh -DCARTULANE_WERROR=ON
cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
