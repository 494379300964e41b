#!/usr/bin/env bash
# Builds the Debian package from the source package in debian/, as a distribution would: the
# checked-out commit (with any changes to tracked files) exported into BUILD_DIR/source (default
# build-package/), then dpkg-buildpackage there. Prints the path of the .deb. DEB_BUILD_OPTIONS
# passes on (nocheck leaves the tests out, parallel=N sets the jobs; by default
# CMAKE_BUILD_PARALLEL_LEVEL or every core).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-package}
source=$build/source
# A clean tree of what git tracks: no build folder, no local file leaks into the package. Outside
# git (an unpacked source tarball), the tree without its build folders.
rm -rf "$build"
mkdir -p "$source"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
    commit=$(git -C "$root" stash create)
    git -C "$root" archive "${commit:-HEAD}" | tar -x -C "$source"
else
    tar -C "$root" --exclude='./build*' --exclude='./obj-*' --exclude=./tests/web/node_modules -c . | tar -x -C "$source"
fi
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
options=${DEB_BUILD_OPTIONS:-}
[[ "$options" == *parallel=* ]] || options="$options parallel=$jobs"
(cd "$source" && DEB_BUILD_OPTIONS=$options dpkg-buildpackage -us -uc -b >"$build/build.log" 2>&1) ||
    { grep -E -A6 "error|Error|FAIL" "$build/build.log" | tail -n 60 >&2; echo "package: dpkg-buildpackage failed; $build/build.log has it all" >&2; exit 1; }
mkdir -p "$build/package"
mv "$build"/*.deb "$build"/*.buildinfo "$build"/*.changes "$build/package/"
ls "$build"/package/tessaro_*.deb
