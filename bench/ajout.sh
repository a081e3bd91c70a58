#!/usr/bin/env bash
# Adding a large folder with cartulane-cli against the shell's own walk of the same warm
# tree: find with sizes and dates, packed by gzip -9 (what an add does: stat every entry,
# format, pack at level 9). Prints "ajout: X s / Y s = R (max 1.5)"; exits 1 above the max.
# Usage: bench/ajout.sh [path of cartulane-cli]
set -euo pipefail
cd "$(dirname "$0")/.."
CLI=$(realpath "${1:-build/cartulane-cli}")
ARBRE=/tmp/cartulane-bench-arbre
MAX=1.5

if [ ! -d "$ARBRE" ]; then
    # Hard links when /usr shares the file system: the same entries without copying data.
    rm -rf "$ARBRE.partiel"
    cp -al /usr "$ARBRE.partiel" 2>/dev/null || { rm -rf "$ARBRE.partiel"; cp -a /usr "$ARBRE.partiel"; }
    mv "$ARBRE.partiel" "$ARBRE"
fi

TRAVAIL=$(mktemp -d)
trap 'rm -rf "$TRAVAIL"' EXIT

reference() { find "$ARBRE" -xdev -printf '%s %T@ %p\n' | gzip -9 >/dev/null; }
ajout() {
    rm -f "$TRAVAIL/bench.ctn"
    "$CLI" ajouter "$TRAVAIL/bench.ctn" Bench "$ARBRE" >"$TRAVAIL/sortie" 2>/dev/null
}

# Best of three runs, in seconds.
meilleur() {
    local durees="" debut fin
    for _ in 1 2 3; do
        debut=$(date +%s.%N)
        "$@"
        fin=$(date +%s.%N)
        durees="$durees $debut $fin"
    done
    echo "$durees" | awk '{ m = -1; for (i = 1; i < NF; i += 2) { d = $(i + 1) - $i; if (m < 0 || d < m) m = d } printf "%.2f", m }'
}

# Warm the tree's metadata once.
find "$ARBRE" -xdev >/dev/null
ajout

Y=$(meilleur reference)
X=$(meilleur ajout)
R=$(awk -v x="$X" -v y="$Y" 'BEGIN { printf "%.2f", x / y }')
echo "ajout: $X s / $Y s = $R (max $MAX)   [$(tail -n 1 "$TRAVAIL/sortie")]"
awk -v r="$R" -v m="$MAX" 'BEGIN { exit !(r <= m) }'
