#!/usr/bin/env bash
# The run command's build: `deps.sh play` names only what building and playing needs, and a build
# configured with -DTESSARO_TESTS=OFF configures without GoogleTest or Google Benchmark and builds
# the game without a test, a benchmark or the web page.
set -euo pipefail
root=$1
dir=$2
fail() { echo "play build: $*" >&2; exit 1; }

play=$(bash "$root/tools/deps.sh" --list play)
all=$(bash "$root/tools/deps.sh" --list test)
for needed in build-essential cmake ninja-build libsdl2-dev libpng-dev libjpeg62-turbo-dev; do
  grep -qx "$needed" <<<"$play" || fail "deps.sh play leaves out $needed"
done
for test_only in libgtest-dev libgmock-dev libbenchmark-dev emscripten chromium xvfb xdotool openbox nodejs npm; do
  ! grep -qx "$test_only" <<<"$play" || fail "deps.sh play installs $test_only, which only the tests need"
  grep -qx "$test_only" <<<"$all" || fail "deps.sh leaves out $test_only, which the tests need"
done
while read -r p; do
  grep -qx "$p" <<<"$all" || fail "deps.sh test leaves out $p, which playing needs"
done <<<"$play"

rm -rf "$dir"
cmake -S "$root" -B "$dir" -G Ninja -DTESSARO_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$dir.log" 2>&1 || { cat "$dir.log" >&2; fail "does not configure"; }
# Every command the game's target needs, whether or not it is up to date.
steps=$(ninja -C "$dir" -t commands tessaro)
grep -q -- "-o host/tessaro " <<<"$steps" || fail "the game is not built"
! grep -E "/tests/|tests/CMakeFiles|benchmark|gtest|emcc|host/web" <<<"$steps" || fail "builds more than the game"
[ -e "$dir/share/tessaro/pictures" ] || fail "the build tree finds no pictures"
echo "play build: $(wc -l <<<"$steps") commands"
rm -rf "$dir" "$dir.log"
