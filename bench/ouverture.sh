#!/usr/bin/env bash
# Opening a catalogue of 1,000,000 records in 50,000 folders, then one of 10,000,000 in
# 500,000, against unpacking the same file with zlib-flate and counting its lines: CPU time
# (user + system of the whole process, its teardown included) at most 1.3x, and peak memory
# of the whole process at most 1.3x the unpacked text. Our side must read the whole file:
# its record and folder counts must account for every line that the reference counts.
source "$(dirname "$0")/commun.sh"
construire bench_ouverture

TRAVAIL=$(mktemp -d)
trap 'rm -rf "$TRAVAIL"' EXIT

mesurer() { # runs the command; prints "cpu peak_kb"
    /usr/bin/time -f '%U %S %M' -o "$TRAVAIL/temps" "$@" >"$TRAVAIL/sortie" || echec "$* a echoue"
    awk '{ print $1 + $2, $3 }' "$TRAVAIL/temps"
}
reference() { tail -c +5 "$1" | zlib-flate -uncompress | wc -l; }
export -f reference

ouvrir() { # catalogue, name
    local catalogue=$1 nom=$2 lignes texte
    lignes=$(reference "$catalogue") || echec "zlib-flate ne lit pas $catalogue"
    texte=$(tail -c +5 "$catalogue" | zlib-flate -uncompress | wc -c)
    # The file is in the page cache for both sides; the best of three interleaved runs.
    local refs=() nous=() pics=() c p fiches dossiers
    for _ in 1 2 3; do
        read -r c _ < <(mesurer bash -c 'reference "$0"' "$catalogue")
        refs+=("$c")
        read -r c p < <(mesurer "$BUILD/bench/bench_ouverture" "$catalogue")
        nous+=("$c")
        pics+=("$p")
        read -r _ _ fiches dossiers <"$TRAVAIL/sortie"
    done
    # The header and "[Fichiers]" lines, then one line per folder and per record.
    meme_compte "lignes lues ($nom)" "$((fiches + dossiers + 2))" "$lignes"
    echo "ouverture de $fiches fiches et $dossiers dossiers (meilleur de 3)"
    ratio "ouverture $nom (processeur)" "$(minimum "${nous[@]}")" "$(minimum "${refs[@]}")" 1.3 s
    ratio "memoire $nom / texte" \
        "$(awk -v p="$(maximum "${pics[@]}")" 'BEGIN { printf "%.1f", p / 1024 }')" \
        "$(awk -v t="$texte" 'BEGIN { printf "%.1f", t / 1048576 }')" 1.3 MB
}

ouvrir "${CATALOGUE:-$(catalogue_genere 1000000 50000)}" 1M
if [ -z "${CATALOGUE:-}" ]; then
    ouvrir "$(catalogue_genere 10000000 500000)" 10M
fi
terminer
