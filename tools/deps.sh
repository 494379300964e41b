#!/usr/bin/env bash
# Installs the Debian packages Tessaro needs, when any is missing. `deps.sh play`: only what building
# and playing the game needs. `deps.sh` (or `deps.sh test`): that, and what the tests need: the
# native tests', the web build's (emscripten, chromium, node and npm) and the browser tests' npm
# packages (puppeteer-core, pinned in tests/web/package-lock.json; it downloads no browser).
# `deps.sh --list play|test` prints the packages of that set instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
list=false
if [ "${1:-}" = "--list" ]; then
  list=true
  shift
fi
set_name=${1:-test}
play_packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libpng-dev libjpeg62-turbo-dev)
test_packages=(clang-format git libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-apps x11-utils openbox
               desktop-file-utils appstream lintian debhelper emscripten chromium)
case "$set_name" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: deps.sh [--list] [play|test]" >&2; exit 2 ;;
esac
if $list; then
  printf '%s\n' "${packages[@]}"
  [ "$set_name" = play ] || printf '%s\n' nodejs npm
  exit 0
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ "$set_name" = test ]; then
  # A node from elsewhere brings its own npm; Debian's come as two packages.
  command -v node >/dev/null || missing+=(nodejs)
  command -v npm >/dev/null || missing+=(npm)
fi
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
fi
[ "$set_name" = test ] || exit 0
web_tests=$root/tests/web
if [ ! -f "$web_tests/node_modules/.package-lock.json" ] ||
   [ "$web_tests/package-lock.json" -nt "$web_tests/node_modules/.package-lock.json" ]; then
  npm ci --prefix "$web_tests" --ignore-scripts --no-audit --no-fund --loglevel=error
fi
