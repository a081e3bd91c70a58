#!/usr/bin/env bash
# Name search over a 1,000,000-record catalogue against `grep -c -i -F` over the file names
# of its unpacked text (at most 2x), and a duplicate search ("Même nom") against grouping
# those names with awk (at most 1x), and all duplicates against that name search (at most
# 1.5x; awk grouping names and sizes gives the rows to find), in the same run. Both sides
# must find the same rows.
# Times are CPU seconds (user + system), the best of five runs on each side, so that other
# work on the machine weighs less on the ratios.
source "$(dirname "$0")/commun.sh"
construire bench_recherche
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}
TEXTE=${TEXTE:-photo}
NOMS=$(mktemp /tmp/cartulane_bench_noms.XXXXXX)
trap 'rm -f "$NOMS" "$NOMS.n" "$NOMS.t"' EXIT
# The catalogue text is Windows-1252; the names go to both sides in UTF-8, as typed.
texte() { tail -c +5 "$CATALOGUE" | zlib-flate -uncompress | iconv -f CP1252 -t UTF-8; }
# The name of each record: after the last separator of its key, before its first star.
texte |
    awk 'f { sub(/\*.*/, ""); n = split($0, p, "/"); print p[n] } /^\[Fichiers\]\r?$/ { f = 1 }' >"$NOMS" ||
    echec "lecture des noms de $CATALOGUE"
# Name and size of each record, for all duplicates.
texte |
    awk -F'*' 'f { n = split($1, p, "/"); print tolower(p[n]) "*" $2 } /^\[Fichiers\]\r?$/ { f = 1 }' \
        >"$NOMS.t" || echec "lecture des tailles de $CATALOGUE"
# The duplicates of the record in the middle of the list.
NOM=$(awk -v m="$(($(wc -l <"$NOMS") / 2 + 1))" 'NR == m { print; exit }' "$NOMS")

cpu() { # best CPU seconds of five runs of the command, its output kept in $NOMS.n
    local t meilleur=()
    for _ in 1 2 3 4 5; do
        t=$( { TIMEFORMAT='%3U %3S'; time "$@" >"$NOMS.n"; } 2>&1 ) || echec "$* a echoue"
        meilleur+=("$(echo "$t" | awk '{ print $1 + $2 }')")
    done
    minimum "${meilleur[@]}"
}
# Not to /dev/null: grep would then stop at the first match.
grep_noms() { LC_ALL=C.UTF-8 grep -c -i -F "$TEXTE" "$NOMS"; }
awk_doubles() {
    LC_ALL=C.UTF-8 awk -v n="$NOM" '{ c[tolower($0)]++ } END { print c[tolower(n)] + 0 }' "$NOMS"
}

ref=$(cpu grep_noms)
lignes=$(cat "$NOMS.n")
ref_doubles=$(cpu awk_doubles)
groupe=$(cat "$NOMS.n")
mesures=$("$BUILD/bench/bench_recherche" "$CATALOGUE" "$TEXTE" "$NOM") || echec "bench_recherche a echoue"
read -r _ nom trouves < <(echo "$mesures" | grep '^recherche ')
read -r _ doubles identiques < <(echo "$mesures" | grep '^doubles ')
read -r _ tous enDouble < <(echo "$mesures" | grep '^tousdoubles ')
meme_compte "noms contenant \"$TEXTE\"" "$trouves" "$lignes"
meme_compte "fichiers nommes \"$NOM\"" "$identiques" "$groupe"
meme_compte "fichiers en double" "$enDouble" \
    "$(LC_ALL=C.UTF-8 awk '{ c[$0]++ } END { for (k in c) if (c[k] > 1) n += c[k]; print n + 0 }' "$NOMS.t")"

echo "recherche de \"$TEXTE\": $trouves noms trouves; doubles de \"$NOM\": $identiques"
ratio recherche "$nom" "$ref" 2 s
ratio doubles "$doubles" "$ref_doubles" 1 s
ratio "tous les doubles ($enDouble fichiers)" "$tous" "$nom" 1.5 s
terminer
