#!/usr/bin/env bash
# Installs what playing needs when it is missing, builds the game alone (no tests, no web page), and
# starts it in a window on the bundled pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh" play
BUILD_TARGET=tessaro "$root/tools/build.sh" -DTESSARO_TESTS=OFF
exec "${BUILD_DIR:-$root/build}/host/tessaro" --dir "$root/data/pictures" "$@"
