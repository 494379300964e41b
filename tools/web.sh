#!/usr/bin/env bash
# Builds the web page into one folder that any static web server can serve (build-web/site/, or
# $WEB_BUILD_DIR/site/), then serves it on 127.0.0.1 for trying: tools/web.sh [--build-only] [PORT].
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${WEB_BUILD_DIR:-$root/build-web}
"$root/tools/deps.sh"
# Debian's emscripten finds its JavaScript parser through NODE_PATH when node is not Debian's own.
if [ -d /usr/share/nodejs/acorn ]; then export NODE_PATH=/usr/share/nodejs; fi
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build"
site=$build/site
shopt -s extglob
size() { stat -c %s "$@" | awk '{n += $1} END {printf "%.0f kB", n / 1000}'; }
echo "the page is in $site: the program $(size "$site"/tessaro.*.{js,wasm}) ($(size "$site"/tessaro.*.{js,wasm}.br)" \
     "with brotli, $(size "$site"/tessaro.*.{js,wasm}.gz) gzipped), the pictures $(size "$site"/pictures/!(*.gz|*.br))" \
     "($(size "$site"/pictures/*.br) with brotli)"
if [ "${1:-}" = "--build-only" ]; then exit 0; fi
exec node "$root/tools/web/serve.mjs" "$site" "${1:-8080}"
