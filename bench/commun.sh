# shellcheck shell=bash
# Shared by the benchmark scripts (sourced, not run). A benchmark fails loudly: a side that
# did not succeed, a count that differs from its reference's, or a figure above its limit
# prints "ECHEC: ..." and makes the script exit with status 1.
set -euo pipefail
shopt -s inherit_errexit
cd "$(dirname "${BASH_SOURCE[0]}")/.."

BUILD=${BUILD:-$PWD/build-bench}
ECHECS=0

# Stops the benchmark at once: its own side failed, or its figures cannot be compared.
echec() {
    echo "ECHEC: $*" >&2
    exit 1
}

# Builds the current sources in Release (incremental, so cheap when nothing changed).
construire() {
    if [ ! -f "$BUILD/CMakeCache.txt" ]; then
        cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null || echec "configuration de $BUILD"
    fi
    cmake --build "$BUILD" -j2 --target "$@" >/dev/null || echec "construction de $*"
}

# The cached synthetic catalogue of N records in M folders; prints its path.
catalogue_genere() {
    local fichier=/tmp/cartulane_bench_$1.ctn
    if [ ! -f "$fichier" ]; then
        python3 bench/generer_catalogue.py "$fichier.$$" --fichiers "$1" --dossiers "$2" ||
            echec "generation de $fichier"
        mv "$fichier.$$" "$fichier"
    fi
    echo "$fichier"
}

# Fails unless both counts are equal: ours must describe the same work as the reference's.
meme_compte() { # what, ours, reference
    [ "$2" = "$3" ] || echec "$1 : $2 chez nous, $3 pour la reference"
}

# Prints "name: ours unit / reference unit = ratio (max limit)"; the figure fails above
# the limit. The script goes on with its other figures and ends with terminer.
ratio() { # name, ours, reference, limit, unit
    local r
    r=$(awk -v x="$2" -v y="$3" 'BEGIN { if (y <= 0) exit 1; printf "%.2f", x / y }') ||
        echec "$1 : reference nulle ($3)"
    printf '%s: %s %s / %s %s = %s (max %s)\n' "$1" "$2" "$5" "$3" "$5" "$r" "$4"
    plafond "$1" "$r" "$4"
}

# A figure without reference (a freeze, in ms): fails above the limit.
mesure() { # name, value, limit, unit
    printf '%s: %s %s (max %s)\n' "$1" "$2" "$4" "$3"
    plafond "$1" "$2" "$3"
}

plafond() {
    if ! awk -v v="$2" -v m="$3" 'BEGIN { exit !(v <= m) }'; then
        echo "ECHEC: $1 au-dessus de sa limite ($2 > $3)" >&2
        ECHECS=$((ECHECS + 1))
    fi
}

# Ends the script: status 1 when a figure was above its limit.
terminer() {
    [ "$ECHECS" -eq 0 ]
}

# Smallest and largest of the numbers given.
minimum() {
    printf '%s\n' "$@" | sort -g | head -n 1
}
maximum() {
    printf '%s\n' "$@" | sort -g | tail -n 1
}

# Wall time of a command in seconds; its output is discarded, its failure fails the script.
secondes() {
    local debut fin
    debut=$(date +%s.%N)
    "$@" >/dev/null || echec "$* a echoue"
    fin=$(date +%s.%N)
    awk -v d="$debut" -v f="$fin" 'BEGIN { printf "%.3f", f - d }'
}
