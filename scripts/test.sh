#!/usr/bin/env bash
# Builds Nubo and runs every test (unit tests and scenarios).
# NUBO_SANITIZE=ON builds with AddressSanitizer and UndefinedBehaviorSanitizer,
# NUBO_WERROR=ON turns warnings into errors; BUILD_DIR picks the build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} \
    -DNUBO_SANITIZE=${NUBO_SANITIZE:-OFF} -DNUBO_WERROR=${NUBO_WERROR:-OFF} >/dev/null
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
