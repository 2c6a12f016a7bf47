#!/usr/bin/env bash
# Builds Nubo and starts it. Until the windowed front end is in place this runs
# the demonstration scenario and prints the display after every step.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
exec ./build/nubo-script --trace resources/demo.nubo
