#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors, and runs every test twice: under
# French regional settings, then under plain C settings and UTC. Each test sets what it
# needs itself, so both runs must pass.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer.sh
bash scripts/construire.sh -DCARTULANE_WERROR=ON
cd build
LC_ALL=fr_FR.UTF-8 TZ=Europe/Paris QT_QPA_PLATFORM=offscreen \
    ctest --output-on-failure -j"$(nproc)"
env -u LC_ALL -u LC_CTYPE -u LC_NUMERIC -u LC_TIME -u LC_COLLATE -u LC_MESSAGES -u LANGUAGE \
    LANG=C TZ=UTC QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)"
