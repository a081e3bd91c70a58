#!/usr/bin/env bash
# "Propriétés de la source" over a 1,000,000-record catalogue against a name search over the
# same records, in the same run (best CPU seconds of five): at most 1x. The statistics must
# count every record of the source, the search find every name holding the text.
source "$(dirname "$0")/commun.sh"
construire bench_statistiques
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}
TEXTE=photo
TXT=$(mktemp /tmp/cartulane_bench_statistiques.XXXXXX)
trap 'rm -f "$TXT"' EXIT
tail -c +5 "$CATALOGUE" | zlib-flate -uncompress >"$TXT" || echec "lecture de $CATALOGUE"
# Records of the first source, and names holding the text, counted by awk.
read -r attendus noms < <(awk -v t="$TEXTE" '
    !s && /\*\[Racine\]\r?$/ { split($0, r, " : "); s = r[1] " : " }
    f { if (index($0, s) == 1) n++; sub(/\*.*/, ""); k = split($0, p, "/"); if (index(tolower(p[k]), t)) m++ }
    /^\[Fichiers\]\r?$/ { f = 1 }
    END { print n + 0, m + 0 }' "$TXT")
mesures=$("$BUILD/bench/bench_statistiques" "$CATALOGUE" "$TEXTE") || echec "bench_statistiques a echoue"
read -r _ stat fichiers < <(echo "$mesures" | grep '^statistiques ')
read -r _ nom trouves < <(echo "$mesures" | grep '^recherche ')
meme_compte "fichiers de la premiere source" "$fichiers" "$attendus"
meme_compte "noms contenant \"$TEXTE\"" "$trouves" "$noms"
echo "statistiques de la premiere source: $fichiers fichiers; recherche de \"$TEXTE\": $trouves noms"
ratio statistiques "$stat" "$nom" 1 s
terminer
