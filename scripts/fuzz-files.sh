#!/usr/bin/env bash
# Builds the file loaders' fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs each. Usage:
#   scripts/fuzz-files.sh [SECONDS] [LOADER...]
# SECONDS per loader (600 by default); LOADER among state data pages formula notes
# (all by default). New inputs go to build-fuzz/corpus-<loader>.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
loaders=("$@")
[ ${#loaders[@]} -eq 0 ] && loaders=(state data pages formula notes)
out=build-fuzz
mkdir -p "$out"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow
       -fno-sanitize-recover=undefined -Isrc)
# The loaders' sources are the same for every target: compile them once.
objects=()
for source in src/core/recordfile.cpp src/files/record_fields.cpp src/files/tool_records.cpp \
              src/files/state_records.cpp src/files/formula_pages.cpp src/files/notes_text.cpp; do
    object="$out/$(basename "$source" .cpp).o"
    if [ ! -e "$object" ] || [ "$source" -nt "$object" ]; then
        clang++-14 "${flags[@]}" -c "$source" -o "$object"
    fi
    objects+=("$object")
done
for loader in "${loaders[@]}"; do
    case $loader in
        state) n=1 ;; data) n=2 ;; pages) n=3 ;; formula) n=4 ;; notes) n=5 ;;
        *) echo "unknown loader $loader" >&2; exit 2 ;;
    esac
    clang++-14 "${flags[@]}" -fsanitize=fuzzer -DNUBO_LOADER=$n fuzz/files_fuzz.cpp "${objects[@]}" \
        -o "$out/${loader}_fuzz"
done
for loader in "${loaders[@]}"; do
    mkdir -p "$out/corpus-$loader"
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "$out/${loader}_fuzz" -max_total_time="$seconds" -timeout=1 -max_len=65536 -print_final_stats=1 \
        -artifact_prefix="$out/$loader-" "$out/corpus-$loader"
done
