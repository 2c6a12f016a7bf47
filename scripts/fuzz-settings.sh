#!/usr/bin/env bash
# Builds the settings fuzzers with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs one of them.
# Usage: scripts/fuzz-settings.sh file|store [SECONDS]  (600 by default).
#   file   the settings file reader and its repair (fuzz/settings_file_fuzz.cpp)
#   store  the per-user settings store through the Qt platform (fuzz/settings_store_fuzz.cpp)
# New inputs go to build-fuzz/corpus-settings_TARGET; the seed corpus in
# fuzz/corpus/settings_TARGET is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: scripts/fuzz-settings.sh file|store [SECONDS]}
seconds=${2:-600}
out=build-fuzz
mkdir -p "$out/corpus-settings_$target"
flags=(-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow
       -fno-sanitize-recover=undefined,float-cast-overflow -Isrc)
case "$target" in
file)
    clang++-14 "${flags[@]}" fuzz/settings_file_fuzz.cpp src/shell/settings_file.cpp src/core/recordfile.cpp \
        -o "$out/settings_file_fuzz"
    max_len=4096
    asan=
    ;;
store)
    # Qt's own code is not instrumented; ours around it is.
    clang++-14 "${flags[@]}" -fPIC $(pkg-config --cflags Qt6Widgets Qt6PrintSupport Qt6Multimedia) \
        fuzz/settings_store_fuzz.cpp src/qt/qt_platform.cpp src/shell/placement.cpp src/core/form.cpp \
        src/core/numfmt.cpp src/core/texttable.cpp \
        $(pkg-config --libs Qt6Widgets Qt6PrintSupport Qt6Multimedia) -o "$out/settings_store_fuzz"
    max_len=2048
    # Qt keeps caches for the life of the process; they are no leaks of ours.
    asan=detect_leaks=0
    ;;
*)
    echo "unknown target: $target (file or store)" >&2
    exit 2
    ;;
esac
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=$asan \
    "$out/settings_${target}_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=$max_len -print_final_stats=1 -artifact_prefix="$out/" \
    "$out/corpus-settings_$target" "fuzz/corpus/settings_$target"
