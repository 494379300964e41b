#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite, CTEST_PARALLEL_LEVEL tests at once
# (default every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/deps.sh"
"$root/tools/build.sh" "$@"
cd "${BUILD_DIR:-$root/build}"
ctest --output-on-failure -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}"
