#!/usr/bin/env bash
# Builds the Debian package in build-pkg/ and checks it: lintian, the desktop
# entry, the AppStream data, and the installed programs run from an unpacked root.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
tools=(dpkg-dev lintian desktop-file-utils appstream xz-utils)
missing=()
for p in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""; [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

build=${PKG_BUILD_DIR:-build-pkg}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target nubo nubo-script nubo_man nubo_changelog
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/nubo_*_amd64.deb)
echo "package: $deb"

desktop-file-validate resources/io.github.nubo.Nubo.desktop
appstreamcli validate --no-net --pedantic "$build/io.github.nubo.Nubo.metainfo.xml"
lintian --fail-on error,warning --suppress-tags-from-file resources/debian/lintian-suppressed "$deb"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
"$root/usr/bin/nubo" --version
"$root/usr/bin/nubo-script" --version
NUBO_RESOURCES= "$root/usr/bin/nubo-script" tests/scenarios/stack_basics.nubo
QT_QPA_PLATFORM=offscreen "$root/usr/bin/nubo-script" --gui tests/scenarios/stack_basics.nubo
# The calculator starts from the unpacked root (it paints, then ends at once with
# NUBO_BENCH), and also with its sound and print plugin removed.
plugin="$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/nubo/libnubo-media.so"
test -f "$plugin"
NUBO_HOME="$root/home" NUBO_BENCH=1 QT_QPA_PLATFORM=offscreen "$root/usr/bin/nubo" >/dev/null
rm "$plugin"
NUBO_HOME="$root/home" NUBO_BENCH=1 QT_QPA_PLATFORM=offscreen "$root/usr/bin/nubo" >/dev/null
echo "package checks passed"
