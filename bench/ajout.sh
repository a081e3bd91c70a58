#!/usr/bin/env bash
# Adding a large folder with cartulane-cli against the shell's own walk of the same warm
# tree: find with sizes and dates, packed by gzip -9 (what an add does: stat every entry,
# format, pack at level 9). CPU time (user + system, both sides' processes) at most 1.15x,
# wall time at most 1x, the best of three interleaved runs of each; peak memory of the add
# at most 1.5x the catalogue's text. The add must succeed and catalogue every file and
# folder that find counts.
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

mesurer() { # runs the command; prints "cpu wall peak_kb"
    /usr/bin/time -f '%U %S %e %M' -o "$TRAVAIL/temps" "$@" >/dev/null || echec "$* a echoue"
    awk '{ print $1 + $2, $3, $4 }' "$TRAVAIL/temps"
}
reference() { find "$ARBRE" -xdev -printf '%s %T@ %p\n' | gzip -9 >/dev/null; }
ajout() {
    rm -f "$TRAVAIL/bench.ctn"
    "$CLI" ajouter "$TRAVAIL/bench.ctn" Bench "$ARBRE" >"$TRAVAIL/sortie" 2>"$TRAVAIL/erreurs"
}
export -f reference
export ARBRE

# Warm the tree's metadata once, and count what the add must find.
fichiers=$(find "$ARBRE" -xdev -type f -printf x | wc -c)
dossiers=$(find "$ARBRE" -xdev -type d -printf x | wc -c)
ajout || echec "cartulane-cli ajouter: $(cat "$TRAVAIL/erreurs")"
read -r _ nFichiers _ _ nDossiers _ < "$TRAVAIL/sortie" || echec "sortie de l'ajout: $(cat "$TRAVAIL/sortie")"
meme_compte "fichiers catalogues" "$nFichiers" "$fichiers"
meme_compte "dossiers catalogues" "$nDossiers" "$dossiers"
echo "ajout de $ARBRE: $fichiers fichiers et $dossiers dossiers, $((fichiers + dossiers)) entrees (meilleur de 3)"

ref_cpu=() ref_mur=() cpu=() mur=() pic=()
for _ in 1 2 3; do
    read -r c m _ < <(mesurer bash -c reference)
    ref_cpu+=("$c") ref_mur+=("$m")
    rm -f "$TRAVAIL/bench.ctn"
    read -r c m p < <(mesurer "$CLI" ajouter "$TRAVAIL/bench.ctn" Bench "$ARBRE")
    cpu+=("$c") mur+=("$m") pic+=("$p")
done
texte=$("$CLI" texte "$TRAVAIL/bench.ctn" | wc -c)
ratio "ajout (processeur)" "$(minimum "${cpu[@]}")" "$(minimum "${ref_cpu[@]}")" 1.15 s
ratio "ajout (temps)" "$(minimum "${mur[@]}")" "$(minimum "${ref_mur[@]}")" 1.0 s
ratio "ajout (memoire / texte)" \
    "$(awk -v p="$(maximum "${pic[@]}")" 'BEGIN { printf "%.1f", p / 1024 }')" \
    "$(awk -v t="$texte" 'BEGIN { printf "%.1f", t / 1048576 }')" 1.5 MB
terminer
