#!/usr/bin/env bash
# Installs the Debian packages that Nubo needs to build and test, and only
# those that are missing: with everything present it changes nothing.
set -euo pipefail

packages=(cmake g++ make libgtest-dev libgmock-dev libbenchmark-dev libmuparser-dev qt6-base-dev qt6-multimedia-dev
          fonts-liberation2 libfontconfig-dev libxcb-damage0-dev poppler-utils
          python3 xvfb openbox xdotool xclip)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
else
    sudo apt-get update -qq
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
