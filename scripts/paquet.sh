#!/usr/bin/env bash
# Checks the installation made from build/ (run scripts/tests.sh first): stages
# `cmake --install`, validates what it laid out, builds the Debian package, installs it
# with apt and runs the installed tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/installer.sh
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"

etape=$(mktemp -d)
trap 'rm -rf "$etape"' EXIT
DESTDIR="$etape" cmake --install build --prefix /usr >/dev/null
racine="$etape/usr"

echo "== bin/ holds the two programs only"
[ "$(ls "$racine/bin" | tr '\n' ' ')" = "cartulane cartulane-cli " ]
test -f "$racine/share/cartulane/Aide/Aide.htm"

echo "== desktop entry, AppStream data, MIME package"
desktop-file-validate "$racine/share/applications/org.example.Cartulane.desktop"
appstreamcli validate --no-net "$racine/share/metainfo/org.example.Cartulane.metainfo.xml"
cp -r "$racine/share/mime" "$etape/mime"
update-mime-database "$etape/mime" >/dev/null 2>&1
grep -q "application/x-cartulane-catalogue:\*\.ctn" "$etape/mime/globs2"

echo "== icons"
for taille in 16 24 32 48 64 128 256; do
    for icone in apps/org.example.Cartulane mimetypes/application-x-cartulane-catalogue; do
        test -f "$racine/share/icons/hicolor/${taille}x${taille}/$icone.png"
    done
done

echo "== manuals and completion"
for page in cartulane cartulane-cli; do
    avertissements=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
        man --warnings -E UTF-8 -l -Tutf8 -Z "$racine/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$avertissements" ] || { echo "$page.1: $avertissements"; exit 1; }
done
bash -n "$racine/share/bash-completion/completions/cartulane-cli"

echo "== Debian package"
rm -f build/cartulane_*.deb
(cd build && cpack -G DEB >/dev/null)
paquet=$(ls "$PWD"/build/cartulane_*.deb)
dpkg-deb --field "$paquet" Depends
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq -o DPkg::Lock::Timeout=600 "$paquet" >/dev/null
[ "$(/usr/bin/cartulane-cli --version)" = "cartulane-cli 1.1" ]

echo "== a catalogue is a Cartulane catalogue, opened by Cartulane"
catalogue="$etape/essai.ctn"
mkdir "$etape/source"
echo essai >"$etape/source/a.txt"
/usr/bin/cartulane-cli ajouter "$catalogue" Essai "$etape/source" >/dev/null
[ "$(xdg-mime query filetype "$catalogue")" = "application/x-cartulane-catalogue" ]
[ "$(xdg-mime query default application/x-cartulane-catalogue)" = "org.example.Cartulane.desktop" ]
echo "installation: OK"
