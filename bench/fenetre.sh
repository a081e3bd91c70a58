#!/usr/bin/env bash
# The main window on a 1,000,000-record, 50,000-folder catalogue, then on a 10,000,000-record,
# 500,000-folder one (FENETRE_10M=0 leaves the second out), offscreen: opening it until the
# tree shows it (against the core's open of the same file, at most 1.5x), listing folders by
# node clicks, searching names and all duplicates in the search window, expanding and
# collapsing the tree, saving, removing a source; none of them may leave the window without
# handling its events for more than 50 ms.
source "$(dirname "$0")/commun.sh"
construire bench_fenetre bench_ouverture
GEL_MAX=50

fenetre() { # catalogue, size name
    local catalogue=$1 taille=$2 sortie secondes_coeur fiches dossiers ms gel fichesFenetre noeuds
    local tours reste commande octets bouton lignes
    cat "$catalogue" >/dev/null
    sortie=$("$BUILD/bench/bench_ouverture" "$catalogue") || echec "bench_ouverture n'a pas lu $catalogue"
    read -r secondes_coeur _ fiches dossiers <<<"$sortie"
    sortie=$(QT_QPA_PLATFORM=offscreen "$BUILD/bench/bench_fenetre" "$catalogue") ||
        echec "bench_fenetre a echoue sur $catalogue"
    valeurs() { echo "$sortie" | awk -v n="$1" '$1 == n { $1 = ""; print }'; }

    read -r ms gel fichesFenetre noeuds <<<"$(valeurs ouverture)"
    meme_compte "fiches de la fenetre ($taille)" "$fichesFenetre" "$fiches"
    meme_compte "dossiers de l'arbre ($taille)" "$noeuds" "$dossiers"
    echo "fenetre sur $fiches fiches et $dossiers dossiers"
    ratio "ouverture $taille (fenetre / coeur)" \
        "$(awk -v m="$ms" 'BEGIN { printf "%.3f", m / 1000 }')" "$secondes_coeur" 1.5 s
    mesure "gel a l'ouverture ($taille)" "$gel" "$GEL_MAX" ms

    read -r ms gel <<<"$(valeurs premier_listage)"
    echo "premier listage (index des dossiers, $taille): $ms ms"
    mesure "gel au premier listage ($taille)" "$gel" "$GEL_MAX" ms
    read -r ms gel tours <<<"$(valeurs listage)"
    echo "listage d'un dossier ($taille): $ms ms en moyenne sur $tours clics"
    mesure "gel au listage ($taille)" "$gel" "$GEL_MAX" ms
    for bouton in btnRecherche btnTousDoubles; do
        read -r ms gel lignes <<<"$(valeurs "$bouton")"
        [ -n "$lignes" ] || echec "$bouton n'a pas abouti ($taille)"
        echo "$bouton ($taille): $ms ms, $lignes lignes"
        mesure "gel de $bouton ($taille)" "$gel" "$GEL_MAX" ms
    done
    for commande in mnuDevTout mnuRedTout; do
        read -r ms gel <<<"$(valeurs "$commande")"
        echo "$commande ($taille): $ms ms"
        mesure "gel de $commande ($taille)" "$gel" "$GEL_MAX" ms
    done
    read -r ms gel reste <<<"$(valeurs suppression)"
    [ -n "$reste" ] && [ "$reste" -lt "$fiches" ] || echec "la suppression d'une source n'a rien retire"
    echo "suppression d'une source ($taille): $ms ms, reste $reste fiches"
    mesure "gel a la suppression ($taille)" "$gel" "$GEL_MAX" ms
    # Saving it (Save As, before the removal).
    read -r ms gel octets <<<"$(valeurs enregistrement)"
    [ -n "$octets" ] && [ "$octets" -gt 0 ] || echec "l'enregistrement n'a rien ecrit ($taille)"
    echo "enregistrement de $fiches fiches: $ms ms"
    mesure "gel a l'enregistrement ($taille)" "$gel" "$GEL_MAX" ms
}

fenetre "${CATALOGUE:-$(catalogue_genere 1000000 50000)}" 1M
if [ "${FENETRE_10M:-1}" != 0 ]; then
    fenetre "$(catalogue_genere 10000000 500000)" 10M
fi
terminer
