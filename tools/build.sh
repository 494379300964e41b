#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default build/), CMAKE_BUILD_PARALLEL_LEVEL jobs at once (default
# every core); BUILD_TARGET builds one target and what it needs. Extra arguments go to cmake; the tests
# are built unless they say -DTESSARO_TESTS=OFF, whatever an earlier configure of the same folder said.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} -DTESSARO_WERROR=$werror \
  -DTESSARO_TESTS=ON "$@" >/dev/null
cmake --build "$build" -j"${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" ${BUILD_TARGET:+--target "$BUILD_TARGET"}
