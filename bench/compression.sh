#!/usr/bin/env bash
# Packing the text of the 1,000,000-record catalogue as a save does, on every core, against
# `pigz -9 -z` (parallel zlib at the same level) on the same text, in the same run: wall
# time at most 1.1x; and the size of our stream against compress2's (the generator's file)
# at most 1.01x. Our stream must unpack with zlib-flate into the very text.
source "$(dirname "$0")/commun.sh"
construire bench_compression
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}
command -v pigz >/dev/null || echec "pigz manque (paquet Debian pigz)"

# Both sides write to memory when it can, so that neither waits on the disk.
racine=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && racine=/dev/shm
TRAVAIL=$(mktemp -d "$racine/cartulane_compression.XXXXXX")
trap 'rm -rf "$TRAVAIL"' EXIT
TEXTE=$TRAVAIL/texte
tail -c +5 "$CATALOGUE" | zlib-flate -uncompress >"$TEXTE" || echec "zlib-flate ne lit pas $CATALOGUE"
octets=$(stat -c %s "$TEXTE")

reference() { pigz -9 -z -c "$TEXTE" >"$TRAVAIL/pigz.zz"; }
refs=()
nous=()
for _ in 1 2 3; do
    refs+=("$(secondes reference)")
    t=$("$BUILD/bench/bench_compression" "$TEXTE" "$TRAVAIL/nous.ctn") ||
        echec "bench_compression n'a pas compresse $TEXTE"
    nous+=("$t")
done
tail -c +5 "$TRAVAIL/nous.ctn" | zlib-flate -uncompress | cmp -s - "$TEXTE" ||
    echec "zlib-flate ne rend pas le texte depuis notre fichier"
longueur=$(od -An -t d4 -N 4 "$TRAVAIL/nous.ctn" | tr -d ' ')
meme_compte "longueur en tete" "$longueur" "$octets"

echo "compression de $octets octets de texte (meilleur de 3)"
ratio "compression (nous / pigz -9 -z)" "$(minimum "${nous[@]}")" "$(minimum "${refs[@]}")" 1.1 s
ratio "taille (nous / compress2)" "$(($(stat -c %s "$TRAVAIL/nous.ctn") - 4))" \
    "$(($(stat -c %s "$CATALOGUE") - 4))" 1.01 octets
terminer
