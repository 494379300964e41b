#!/usr/bin/env bash
# Rebuilds data/pictures/*.GRF from the scenes that picturegen draws: builds picturegen and grfmake,
# draws every scene into a temporary directory and converts each PNG with its title. The same sources
# give the same bytes. Every GRF in data/pictures comes from a scene: the set is replaced only when
# every picture converted, so a picture that grfmake refuses leaves it untouched. BUILD_DIR chooses the
# build directory (default build-pictures/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-pictures}
out=$root/data/pictures

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! log=$(cmake --build "$build" --target picturegen grfmake 2>&1); then
    echo "$log" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/tools/picturegen/picturegen" "$work"

# Convert everything first, so that a refused picture leaves the bundled set as it was.
mkdir -p "$work/grf"
"$build/tools/picturegen/picturegen" --list | while read -r name title; do
    "$build/tools/grfmake/grfmake" --title "$title" "$work/$name.png" "$work/grf/$name.GRF"
done
mkdir -p "$out"
rm -f "$out"/*.GRF
mv "$work/grf/"*.GRF "$out/"
