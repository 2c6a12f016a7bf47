#!/usr/bin/env bash
# Builds the formula fuzzer with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it. Usage: scripts/fuzz-formula.sh [SECONDS]
# (600 by default). New inputs go to build-fuzz/corpus; the seed corpus in
# fuzz/corpus/formula is only read.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
out=build-fuzz
mkdir -p "$out/corpus"
clang++-14 -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined,float-cast-overflow \
    -fno-sanitize-recover=undefined,float-cast-overflow \
    -Isrc fuzz/formula_fuzz.cpp src/formula/evaluator.cpp src/formula/evaluator_flat.cpp \
    src/formula/evaluator_checks.cpp src/formula/value_text.cpp src/formula/functions.cpp \
    src/core/numfmt.cpp -o "$out/formula_fuzz"
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$out/formula_fuzz" -max_total_time="$seconds" -timeout=2 -max_len=4096 -print_final_stats=1 \
    "$out/corpus" fuzz/corpus/formula
