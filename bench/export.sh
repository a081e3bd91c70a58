#!/usr/bin/env bash
# Exporting a 1,000,000-record catalogue to CSV (cartulane-cli exporter) against printing
# its text (cartulane-cli texte), in the same run: CPU seconds (user + system) and wall
# seconds, the best of five interleaved runs of each side; wall time at most 1.5x. Peak
# memory of the export at most 32 MB above that of texte: the export streams. The CSV must
# hold one row per record of the text.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-$PWD/build-bench}
if [ ! -x "$BUILD/cartulane-cli" ]; then
    cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$BUILD" -j2 --target cartulane-cli >/dev/null
fi
CATALOGUE=${CATALOGUE:-/tmp/cartulane_bench_1000000.ctn}
if [ ! -f "$CATALOGUE" ]; then
    python3 bench/generer_catalogue.py "$CATALOGUE" --fichiers 1000000 --dossiers 50000
fi
CLI=$BUILD/cartulane-cli
TMP=$(mktemp -d /tmp/cartulane_bench_export.XXXXXX)
trap 'rm -rf "$TMP"' EXIT
cat "$CATALOGUE" >/dev/null

mesure() { # runs the command given (its output to $TMP/sortie); prints "cpu wall peak_kb"
    /usr/bin/time -f '%U %S %e %M' -o "$TMP/temps" "$@" >"$TMP/sortie"
    awk '{ print $1 + $2, $3, $4 }' "$TMP/temps"
}
min() { echo "if ($1 < $2) $1 else $2" | bc -l; }
max() { echo "if ($1 > $2) $1 else $2" | bc -l; }

ref_cpu=999 ref_mur=999 ref_pic=0 cpu=999 mur=999 pic=0
for _ in 1 2 3 4 5; do
    read -r c m p < <(mesure "$CLI" texte "$CATALOGUE")
    ref_cpu=$(min "$c" "$ref_cpu"); ref_mur=$(min "$m" "$ref_mur"); ref_pic=$(max "$p" "$ref_pic")
    cp "$TMP/sortie" "$TMP/texte"
    read -r c m p < <(mesure "$CLI" exporter "$CATALOGUE" "$TMP/liste.csv")
    cpu=$(min "$c" "$cpu"); mur=$(min "$m" "$mur"); pic=$(max "$p" "$pic")
done

fiches=$(awk '/^\[Fichiers\]\r?$/ { f = 1; next } f && /\*/ { n++ } END { print n + 0 }' "$TMP/texte")
lignes=$(($(wc -l <"$TMP/liste.csv") - 1))
echo "export CSV de $fiches fiches: $lignes lignes"
[ "$lignes" -eq "$fiches" ] && [ "$fiches" -gt 0 ] || { echo "export: nombre de lignes faux"; exit 1; }

printf 'export csv (temps): %.2f s / %.2f s = %.2f (max 1.5)\n' "$mur" "$ref_mur" "$(echo "$mur / $ref_mur" | bc -l)"
printf 'export csv (processeur): %.2f s / %.2f s = %.2f\n' "$cpu" "$ref_cpu" "$(echo "$cpu / $ref_cpu" | bc -l)"
printf 'export csv (memoire): %.0f MB / %.0f MB de texte, +%.0f MB (max +32)\n' \
    "$(echo "$pic / 1024" | bc -l)" "$(echo "$ref_pic / 1024" | bc -l)" "$(echo "($pic - $ref_pic) / 1024" | bc -l)"
echo "$mur <= 1.5 * $ref_mur && $pic - $ref_pic <= 32768" | bc -l | grep -q 1 || exit 1
