#!/usr/bin/env bash
# Listing one folder of 100 files among 1,000,000 records through the folder index, against
# one scan of every record that compares its folder key (at most 1/100 of it). Both must
# find the same files.
source "$(dirname "$0")/commun.sh"
construire bench_listage
sortie=$("$BUILD/bench/bench_listage") || echec "bench_listage a echoue"
read -r _ index trouves scan parScan construction <<<"$sortie"
meme_compte "fichiers du dossier" "$trouves" "$parScan"
echo "listage d'un dossier de $trouves fichiers parmi 1000000 fiches"
ratio listage "$index" "$scan" 0.01 ms
echo "construction de l'index des dossiers (une fois par changement): $construction ms"
terminer
