#!/usr/bin/env bash
# Refreshing a source of 150,000 files against adding it, in the same run: the refresh walks
# the folder again, compares and swaps the source in, so it may cost at most 1.2x the add.
# CPU seconds, best of three runs of each side, the catalogue in memory (bench_actualisation).
# Both sides must catalogue every file of the tree, and the refresh of an unchanged tree must
# find no change.
source "$(dirname "$0")/commun.sh"
construire bench_actualisation
ARBRE=/tmp/cartulane-bench-arbre-150000

if [ ! -d "$ARBRE" ]; then
    # 1,500 folders of 100 files in three levels, sizes and dates spread out.
    rm -rf "$ARBRE.$$"
    python3 - "$ARBRE.$$" <<'PY' || echec "creation de $ARBRE"
import os, sys
racine = sys.argv[1]
for d in range(1500):
    dossier = os.path.join(racine, f"niveau{d % 15:02d}", f"groupe{d % 100:03d}", f"dossier{d:04d}")
    os.makedirs(dossier, exist_ok=True)
    for f in range(100):
        chemin = os.path.join(dossier, f"fichier_{d:04d}_{f:03d}.dat")
        with open(chemin, "wb") as sortie:
            sortie.truncate((d * 100 + f) % 70000)
        os.utime(chemin, (1_000_000_000 + d * 3600 + f, 1_000_000_000 + d * 3600 + f))
PY
    mv "$ARBRE.$$" "$ARBRE"
fi

fichiers=$(find "$ARBRE" -type f | wc -l)
mesures=$("$BUILD/bench/bench_actualisation" "$ARBRE") || echec "bench_actualisation a echoue"
read -r _ ajout n < <(echo "$mesures" | grep '^ajout ')
read -r _ actualisation n2 < <(echo "$mesures" | grep '^actualisation ')
meme_compte "fichiers ajoutes" "$n" "$fichiers"
meme_compte "fichiers actualises" "$n2" "$fichiers"
ratio "actualisation de $fichiers fichiers" "$actualisation" "$ajout" 1.2 s
terminer
