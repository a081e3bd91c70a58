#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running Cartulane need, and those
# given as arguments (the tools of a CI step).
set -euo pipefail
paquets=(build-essential cmake pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev
         libglib2.0-dev
         qt6-translations-l10n shared-mime-info xdg-utils fonts-dejavu-core
         dpkg-dev desktop-file-utils appstream man-db bash-completion libfile-mimeinfo-perl
         python3 "$@")
manquants=()
for p in "${paquets[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || manquants+=("$p")
done
if [ ${#manquants[@]} -gt 0 ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${manquants[@]}"
fi
