#!/usr/bin/env bash
# Builds Nubo and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cat <<'MSG'
Nubo is built, but this machine has no display to show its window on.
Start it on a virtual display:      xvfb-run -a ./build/nubo
or with no screen at all:           QT_QPA_PLATFORM=offscreen ./build/nubo
or watch a scripted session:        ./build/nubo-script --trace resources/demo.nubo
MSG
    exit 1
fi
exec ./build/nubo
