#!/usr/bin/env bash
# The search window's sort by value at about 560,000 results, offscreen: each header click
# within 0.5 s, no freeze of the window longer than 50 ms; the rows must stand in order.
source "$(dirname "$0")/commun.sh"
construire bench_tri_valeurs
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}
# "o" is in half of the generated names and in every ".doc": about 560,000 rows.
mesures=$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_tri_valeurs" "$CATALOGUE" o) ||
    echec "bench_tri_valeurs a echoue"
echo "$mesures" | head -n 1
while read -r nom duree gel ordre; do
    [ "$ordre" = ordre ] || echec "$nom : lignes en desordre"
    mesure "tri par $nom" "$duree" 500 ms
    mesure "tri par $nom (plus long gel)" "$gel" 50 ms
done < <(echo "$mesures" | tail -n +2)
terminer
