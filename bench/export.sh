#!/usr/bin/env bash
# Exporting a 1,000,000-record catalogue to CSV (cartulane-cli exporter) against printing
# its text (cartulane-cli texte), in the same run: wall seconds at most 1.5x, and CPU seconds
# (user + system) printed beside them, the best of five interleaved runs of each side. Peak
# memory of the export at most 32 MB above that of texte: the export streams. The CSV must
# hold one row per record of the text.
source "$(dirname "$0")/commun.sh"
construire cartulane-cli
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}
CLI=$BUILD/cartulane-cli
TMP=$(mktemp -d /tmp/cartulane_bench_export.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
cat "$CATALOGUE" >/dev/null

mesurer() { # runs the command (its output to $TMP/sortie); prints "cpu wall peak_kb"
    /usr/bin/time -f '%U %S %e %M' -o "$TMP/temps" "$@" >"$TMP/sortie" || echec "$* a echoue"
    awk '{ print $1 + $2, $3, $4 }' "$TMP/temps"
}

ref_cpu=() ref_mur=() ref_pic=() cpu=() mur=() pic=()
for _ in 1 2 3 4 5; do
    read -r c m p < <(mesurer "$CLI" texte "$CATALOGUE")
    ref_cpu+=("$c") ref_mur+=("$m") ref_pic+=("$p")
    mv "$TMP/sortie" "$TMP/texte"
    # A new file on both sides: texte's output is truncated by the shell before the timing
    # starts, so the export does not pay for freeing the last run's file either.
    rm -f "$TMP/liste.csv"
    read -r c m p < <(mesurer "$CLI" exporter "$CATALOGUE" "$TMP/liste.csv")
    cpu+=("$c") mur+=("$m") pic+=("$p")
done

fiches=$(awk '/^\[Fichiers\]\r?$/ { f = 1; next } f && /\*/ { n++ } END { print n + 0 }' "$TMP/texte")
lignes=$(($(wc -l <"$TMP/liste.csv") - 1))
meme_compte "lignes du CSV" "$lignes" "$fiches"
echo "export CSV de $fiches fiches"
ratio "export csv (temps)" "$(minimum "${mur[@]}")" "$(minimum "${ref_mur[@]}")" 1.5 s
ratio "export csv (processeur)" "$(minimum "${cpu[@]}")" "$(minimum "${ref_cpu[@]}")" 2 s
mesure "export csv (memoire en plus de texte)" \
    "$(awk -v a="$(maximum "${pic[@]}")" -v b="$(maximum "${ref_pic[@]}")" 'BEGIN { printf "%.0f", (a - b) / 1024 }')" 32 MB
terminer
