#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each one for a while
# (60 seconds, or the number of seconds given), seeded from small catalogues made by
# cartulane-cli. Fails on any crash, leak, timeout or memory blow-up; what libFuzzer
# found is then in build-fuzz/fuzz/. The corpus grows in build-fuzz/fuzz/corpus/ and
# is kept from one run to the next.
set -euo pipefail
cd "$(dirname "$0")/.."
duree="${1:-60}"

bash scripts/installer.sh clang libclang-rt-14-dev

lanceur=()
command -v ccache >/dev/null && lanceur=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DCARTULANE_FUZZ=ON -DCARTULANE_WERROR=ON "${lanceur[@]}" >/dev/null
cibles=(fuzz_lecture fuzz_conversion fuzz_decoupage)
cmake --build build-fuzz -j"$(nproc)" --target "${cibles[@]}" cartulane-cli

# Seeds: two small catalogues, their text (a 1.0 catalogue) and its lines.
travail=build-fuzz/fuzz
graines="$travail/graines"
rm -rf "$graines" "$travail/arbre"
mkdir -p "$graines"/{fuzz_lecture,fuzz_conversion,fuzz_decoupage} "$travail/arbre/Photos/Été"
printf 'x' >"$travail/arbre/lisezmoi.txt"
printf 'yy' >"$travail/arbre/Photos/Été/img01.jpg"
printf 'z' >"$travail/arbre/.cache"
cli=build-fuzz/cartulane-cli
export LC_ALL=C.UTF-8 TZ=UTC ASAN_OPTIONS=detect_leaks=0
rm -f "$graines"/fuzz_lecture/*.ctn
"$cli" ajouter "$graines/fuzz_lecture/un.ctn" "Disque1" "$travail/arbre" >/dev/null
cp "$graines/fuzz_lecture/un.ctn" "$graines/fuzz_lecture/deux.ctn"
"$cli" ajouter "$graines/fuzz_lecture/deux.ctn" "Cartulane 2" "$travail/arbre/Photos" >/dev/null
"$cli" texte "$graines/fuzz_lecture/deux.ctn" >"$graines/fuzz_conversion/deux.txt"
n=0
while IFS= read -r ligne; do
    n=$((n + 1))
    printf '%s' "${ligne%$'\r'}" >"$graines/fuzz_decoupage/ligne$n"
done <"$graines/fuzz_conversion/deux.txt"
unset ASAN_OPTIONS

echec=0
for cible in "${cibles[@]}"; do
    mkdir -p "$travail/corpus/$cible"
    echo "== $cible, $duree s"
    if ! (cd "$travail" && "../tests/fuzz/$cible" -max_total_time="$duree" -timeout=20 \
        -rss_limit_mb=2048 -print_final_stats=1 "corpus/$cible" "graines/$cible" \
        >"$cible.log" 2>&1); then
        tail -n 40 "$travail/$cible.log"
        echo "$cible: échec (journal complet : $travail/$cible.log)"
        echec=1
    else
        grep -E '^(stat::number_of_executed_units|Done)' "$travail/$cible.log" || true
    fi
done
exit "$echec"
