#!/usr/bin/env bash
# Installs the Debian packages Tessaro needs to build, run and test, when any is missing: the native
# build's, then the web build's (emscripten, chromium, node and npm) and the browser tests' npm
# packages (puppeteer-core, pinned in tests/web/package-lock.json; it downloads no browser).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
packages=(build-essential cmake ninja-build pkg-config clang-format git libsdl2-dev libpng-dev libjpeg62-turbo-dev libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xdotool x11-apps x11-utils desktop-file-utils appstream lintian debhelper emscripten chromium)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# A node from elsewhere brings its own npm; Debian's come as two packages.
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
web_tests=$root/tests/web
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$web_tests" --ignore-scripts --no-audit --no-fund --loglevel=error
fi
