#!/usr/bin/env bash
# Installs what is missing, builds, and starts Tessaro in a window on the bundled pictures.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
"$root/tools/build.sh"
exec "${BUILD_DIR:-$root/build}/host/tessaro" --dir "$root/data/pictures" "$@"
