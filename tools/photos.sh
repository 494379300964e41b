#!/usr/bin/env bash
# Rebuilds data/pictures/*.PCX from the sample photographs that Debian's python3-skimage package
# ships (their licences: data/pictures/CREDITS), with tools/pcxmake for the EGA 640 x 350 display,
# cropped to fill the screen. The same package version and the same libjpeg give the same bytes.
# When the package is not installed its .deb is fetched with apt-get download and unpacked into a
# temporary directory, without installing it. BUILD_DIR chooses the build directory (default
# build-pictures/).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-pictures}
out=$root/data/pictures
package=python3-skimage
data=/usr/lib/python3/dist-packages/skimage/data

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
if ! log=$(cmake --build "$build" --target pcxmake 2>&1); then
    echo "$log" >&2
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ ! -d "$data" ]; then
    (cd "$work" && apt-get download -qq "$package")
    dpkg-deb -x "$work"/"$package"_*.deb "$work/unpacked"
    data=$work/unpacked$data
fi

# PCX name, then the photograph it is made from.
photos=(
    ASTRONAU astronaut.png
    KITTEN chelsea.png
    COFFEE coffee.png
    GALAXIES hubble_deep_field.jpg
    ROCKET rocket.jpg
    BRICKS brick.png
    GRASS grass.png
    GRAVEL gravel.png
    CAMERA camera.png
)
mkdir -p "$work/pcx"
for ((i = 0; i < ${#photos[@]}; i += 2)); do
    "$build/tools/pcxmake/pcxmake" --type 5 --crop "$data/${photos[i + 1]}" "$work/pcx/${photos[i]}.PCX"
done
mkdir -p "$out"
rm -f "$out"/*.PCX
mv "$work/pcx/"*.PCX "$out/"
