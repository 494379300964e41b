#!/usr/bin/env bash
# Fuzzes one target with libFuzzer:  tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET names tests/fuzz/TARGET_fuzz.cpp (grf_render, script_line, command_line, ...). Builds the
# targets with clang into build-fuzz/ (FUZZ_BUILD_DIR), grows a corpus in build-fuzz/corpus/TARGET
# from the seeds in tests/fuzz/corpus/TARGET, and keeps what it finds in build-fuzz/findings/TARGET/.
# JOBS=N fuzzes with N processes at once. FUZZ_SANITIZE=undefined leaves AddressSanitizer out of
# the build (in build-fuzz-undefined/), FUZZ_SANITIZE=none both (build-fuzz-none/), for long runs
# of the slow targets such as the renderer: nearly two and three times as fast. The suite and the
# default build keep both. A finding replays with the normal build's target:
#   build/tests/fuzz/TARGET_fuzz build-fuzz/findings/TARGET/crash-...
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 2 ]; then
  echo "usage: tools/fuzz.sh TARGET SECONDS [libFuzzer options...]" >&2
  echo "targets: $(cd "$root/tests/fuzz" && ls ./*_fuzz.cpp | sed 's|^\./||; s|_fuzz\.cpp$||' | tr '\n' ' ')" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -f "$root/tests/fuzz/${target}_fuzz.cpp" ]; then
  echo "tools/fuzz.sh: no fuzz target $target in tests/fuzz" >&2
  exit 2
fi

"$root/tools/deps.sh"
# libFuzzer comes with clang; only fuzzing by hand needs it, so deps.sh leaves it out.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-dev 2>/dev/null | grep -q 'install ok'; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq clang libclang-rt-dev
fi

sanitize=${FUZZ_SANITIZE:-address,undefined}
default_build=$root/build-fuzz
[ "$sanitize" = "address,undefined" ] || default_build=$root/build-fuzz-${sanitize//,/-}
build=${FUZZ_BUILD_DIR:-$default_build}
[ "$sanitize" = "none" ] && sanitize=
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON \
  -DTESSARO_FUZZ_SANITIZE="$sanitize" -DTESSARO_SDL=OFF >/dev/null
cmake --build "$build" --target "${target}_fuzz" -j"${BUILD_JOBS:-8}"

corpus=$build/corpus/$target
findings=$build/findings/$target
mkdir -p "$corpus" "$findings"
options=(-max_total_time="$seconds" -timeout=20 -print_final_stats=1 -artifact_prefix="$findings/")
[ -f "$root/tests/fuzz/$target.dict" ] && options+=(-dict="$root/tests/fuzz/$target.dict")
[ "${JOBS:-1}" -gt 1 ] && options+=(-fork="$JOBS")
cd "$build"
exec "$build/tests/fuzz/${target}_fuzz" "${options[@]}" "$@" "$corpus" "$root/tests/fuzz/corpus/$target"
