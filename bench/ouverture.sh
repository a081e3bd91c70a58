#!/usr/bin/env bash
# Opening a 1,000,000-record, 50,000-folder catalogue against unpacking it with zlib-flate
# and counting its lines, in the same run: time at most 2x, peak memory at most 3x the
# unpacked text. Our side must read the whole file: its record and folder counts must
# account for every line that the reference counts.
source "$(dirname "$0")/commun.sh"
construire bench_ouverture
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}

reference() { tail -c +5 "$CATALOGUE" | zlib-flate -uncompress | wc -l; }
lignes=$(reference) || echec "zlib-flate ne lit pas $CATALOGUE"
texte=$(tail -c +5 "$CATALOGUE" | zlib-flate -uncompress | wc -c)

# Warm the page cache so that both sides read the file from memory, then take the best of
# three interleaved runs of each side.
cat "$CATALOGUE" >/dev/null
refs=()
nous=()
pics=()
for _ in 1 2 3; do
    refs+=("$(secondes reference)")
    sortie=$("$BUILD/bench/bench_ouverture" "$CATALOGUE") || echec "bench_ouverture n'a pas lu $CATALOGUE"
    read -r n p fiches dossiers <<<"$sortie"
    nous+=("$n")
    pics+=("$p")
done
# The header and "[Fichiers]" lines, then one line per folder and per record.
meme_compte "lignes lues" "$((fiches + dossiers + 2))" "$lignes"

echo "ouverture de $fiches fiches et $dossiers dossiers (meilleur de 3)"
ratio ouverture "$(minimum "${nous[@]}")" "$(minimum "${refs[@]}")" 2 s
ratio memoire "$(maximum "${pics[@]}")" "$(awk -v t="$texte" 'BEGIN { printf "%.1f", t / 1048576 }')" 3 MB
terminer
