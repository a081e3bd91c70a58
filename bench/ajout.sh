#!/usr/bin/env bash
# Adding a large folder with cartulane-cli against the shell's own walk of the same warm
# tree: find with sizes and dates, packed by gzip -9 (what an add does: stat every entry,
# format, pack at level 9). Wall time at most 1.5x. The add must succeed and catalogue
# every file and folder that find counts.
source "$(dirname "$0")/commun.sh"
construire cartulane-cli
CLI=$BUILD/cartulane-cli
SOURCE=/usr
ARBRE=/tmp/cartulane-bench-arbre

# A copy of /usr, made again whenever /usr changed since.
empreinte=$(find "$SOURCE" -xdev -printf '%s %T@ %p\n' | md5sum | cut -d' ' -f1)
if [ ! -d "$ARBRE" ] || [ "$(cat "$ARBRE.empreinte" 2>/dev/null)" != "$empreinte" ]; then
    rm -rf "$ARBRE" "$ARBRE.empreinte"
    # Hard links when /usr shares the file system: the same entries without copying data.
    cp -al "$SOURCE" "$ARBRE.$$" 2>/dev/null ||
        { rm -rf "$ARBRE.$$"; cp -a "$SOURCE" "$ARBRE.$$"; } || echec "copie de $SOURCE"
    mv "$ARBRE.$$" "$ARBRE"
    echo "$empreinte" >"$ARBRE.empreinte"
fi

TRAVAIL=$(mktemp -d)
trap 'rm -rf "$TRAVAIL"' EXIT

reference() { find "$ARBRE" -xdev -printf '%s %T@ %p\n' | gzip -9 >/dev/null; }
ajout() {
    rm -f "$TRAVAIL/bench.ctn"
    "$CLI" ajouter "$TRAVAIL/bench.ctn" Bench "$ARBRE" >"$TRAVAIL/sortie" 2>"$TRAVAIL/erreurs"
}

# Warm the tree's metadata once, and count what the add must find.
fichiers=$(find "$ARBRE" -xdev -type f -printf x | wc -c)
dossiers=$(find "$ARBRE" -xdev -type d -printf x | wc -c)
ajout || echec "cartulane-cli ajouter: $(cat "$TRAVAIL/erreurs")"
read -r _ nFichiers _ _ nDossiers _ < "$TRAVAIL/sortie" || echec "sortie de l'ajout: $(cat "$TRAVAIL/sortie")"
meme_compte "fichiers catalogues" "$nFichiers" "$fichiers"
meme_compte "dossiers catalogues" "$nDossiers" "$dossiers"
echo "ajout de $ARBRE: $fichiers fichiers et $dossiers dossiers, $((fichiers + dossiers)) entrees (meilleur de 3)"

refs=()
nous=()
for _ in 1 2 3; do
    refs+=("$(secondes reference)")
    nous+=("$(secondes ajout)")
done
ratio ajout "$(minimum "${nous[@]}")" "$(minimum "${refs[@]}")" 1.5 s
terminer
