#!/usr/bin/env bash
# Installs what is missing, builds, and starts Cartulane (arguments go to the program).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer.sh
bash scripts/construire.sh
exec ./build/cartulane "$@"
