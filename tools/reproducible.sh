#!/usr/bin/env bash
# Shows that the Debian package builds reproducibly: the same commit built twice by tools/package.sh,
# in two folders of different names, some seconds apart, under another time zone and umask, and
# every .deb compared byte for byte. DEB_BUILD_OPTIONS passes on (default nocheck: the tests leave
# nothing in the package). Exits 1 and names what differs when the builds do not agree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export DEB_BUILD_OPTIONS=${DEB_BUILD_OPTIONS:-nocheck}
first=$work/first
second=$work/a-second-build-in-a-longer-folder
BUILD_DIR=$first bash "$root/tools/package.sh" >/dev/null
sleep 2
(umask 002 && TZ=Pacific/Kiritimati BUILD_DIR=$second bash "$root/tools/package.sh" >/dev/null)
status=0
for deb in "$first"/package/*.deb; do
    name=$(basename "$deb")
    if cmp -s "$deb" "$second/package/$name"; then
        echo "same: $name ($(stat -c %s "$deb") bytes, sha256 $(sha256sum "$deb" | cut -c1-16))"
        continue
    fi
    status=1
    echo "differ: $name" >&2
    # What differs: the file lists and contents of the two packages.
    rm -rf "$first/unpacked" "$second/unpacked"
    for build in "$first" "$second"; do
        dpkg-deb -R "$build/package/$name" "$build/unpacked"
    done
    diff -r "$first/unpacked" "$second/unpacked" >&2 || true
done
exit $status
