#!/usr/bin/env bash
# The main window on a 1,000,000-record, 50,000-folder catalogue, offscreen: opening it
# until the tree shows it (against the core's open of the same file, at most 1.5x),
# listing folders by node clicks, expanding and collapsing the tree, removing a source;
# none of them may leave the window without handling its events for more than 50 ms.
source "$(dirname "$0")/commun.sh"
construire bench_fenetre bench_ouverture
CATALOGUE=${CATALOGUE:-$(catalogue_genere 1000000 50000)}
GEL_MAX=50

cat "$CATALOGUE" >/dev/null
sortie=$("$BUILD/bench/bench_ouverture" "$CATALOGUE") || echec "bench_ouverture n'a pas lu $CATALOGUE"
read -r secondes_coeur _ fiches dossiers <<<"$sortie"
sortie=$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_fenetre" "$CATALOGUE") ||
    echec "bench_fenetre a echoue"
valeurs() { echo "$sortie" | awk -v n="$1" '$1 == n { $1 = ""; print }'; }

read -r ms gel fichesFenetre noeuds <<<"$(valeurs ouverture)"
meme_compte "fiches de la fenetre" "$fichesFenetre" "$fiches"
meme_compte "dossiers de l'arbre" "$noeuds" "$dossiers"
echo "fenetre sur $fiches fiches et $dossiers dossiers"
ratio "ouverture (fenetre / coeur)" "$(awk -v m="$ms" 'BEGIN { printf "%.3f", m / 1000 }')" \
    "$secondes_coeur" 1.5 s
mesure "gel a l'ouverture" "$gel" "$GEL_MAX" ms

read -r ms gel <<<"$(valeurs premier_listage)"
echo "premier listage (index des dossiers): $ms ms"
mesure "gel au premier listage" "$gel" "$GEL_MAX" ms
read -r ms gel tours <<<"$(valeurs listage)"
echo "listage d'un dossier: $ms ms en moyenne sur $tours clics"
mesure "gel au listage" "$gel" "$GEL_MAX" ms
for commande in mnuDevTout mnuRedTout; do
    read -r ms gel <<<"$(valeurs "$commande")"
    echo "$commande: $ms ms"
    mesure "gel de $commande" "$gel" "$GEL_MAX" ms
done
read -r ms gel reste <<<"$(valeurs suppression)"
[ -n "$reste" ] && [ "$reste" -lt "$fiches" ] || echec "la suppression d'une source n'a rien retire"
echo "suppression d'une source: $ms ms, reste $reste fiches"
mesure "gel a la suppression" "$gel" "$GEL_MAX" ms
# Saving it (Save As, before the removal).
read -r ms gel octets <<<"$(valeurs enregistrement)"
[ -n "$octets" ] && [ "$octets" -gt 0 ] || echec "l'enregistrement n'a rien ecrit"
echo "enregistrement de $fiches fiches: $ms ms"
mesure "gel a l'enregistrement" "$gel" "$GEL_MAX" ms
terminer
