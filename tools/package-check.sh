#!/usr/bin/env bash
# Checks a Debian package of Tessaro (the .deb tools/package.sh built, or the one given): lintian
# --pedantic (errors and warnings fail, the info and pedantic tags are listed), then installs it with dpkg into a scratch root, validates the
# installed desktop entry and AppStream metadata, runs the installed program alone (--version, a
# headless game on the installed pictures, an import), and removes it, which must leave nothing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=${1:-$(ls "${BUILD_DIR:-$root/build-package}"/package/tessaro_*.deb)}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
    echo "package-check: $*" >&2
    exit 1
}

lint=0
lintian --pedantic --display-info --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 || lint=$?
echo "lintian:"
grep -v "running with root privileges" "$work/lintian.txt" | sed 's/^/  /' || echo "  nothing to say"
[ "$lint" -eq 0 ] || fail "lintian found errors or warnings"

# A scratch root with an empty dpkg database; the libraries the program links come from this system.
scratch=$work/root
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates" "$scratch/var/lib/dpkg/triggers"
touch "$scratch/var/lib/dpkg/status" "$scratch/var/lib/dpkg/available"
export PATH=$PATH:/usr/sbin:/sbin
dpkg_root=(dpkg --root="$scratch" --log=/dev/null --force-depends --force-not-root --force-script-chrootless)
# The scratch root has none of the libraries, so dpkg's complaints about them say nothing here; the
# dependencies are checked against what the program links instead.
"${dpkg_root[@]}" --install "$deb" >/dev/null 2>"$work/dpkg.txt" || { cat "$work/dpkg.txt"; fail "dpkg --install"; }
installed=$("${dpkg_root[@]}" --listfiles tessaro)

program=$scratch/usr/games/tessaro
[ -x "$program" ] || fail "no program at /usr/games/tessaro"
for dir in "$root" "$(dirname "$deb")"; do
    if grep -qF "$dir" "$program"; then fail "the program holds the path $dir"; fi
done
# Every shared library the program or its window module links comes from a package the .deb depends on.
depends=$(dpkg-deb -f "$deb" Depends)
window_module=$(ls "$scratch"/usr/lib/*/tessaro/tessaro-window.so 2>/dev/null) ||
    fail "the package has no window module"
for soname in $(objdump -p "$program" "$window_module" | awk '$1 == "NEEDED" {print $2}' | sort -u); do
    lib=$(ldd "$program" "$window_module" | awk -v name="$soname" '$1 == name {print $3}' | head -n 1)
    [ -n "$lib" ] || fail "$soname, which the program needs, is not on this system"
    owner=$(dpkg -S "$(readlink -f "$lib")" 2>/dev/null || dpkg -S "$lib")
    owner=${owner%%:*}
    [[ ", $depends," == *", $owner "* || ", $depends," == *", $owner,"* ]] ||
        fail "the program links $soname of $owner, which Depends ($depends) does not name"
done
echo "depends: $depends"
desktop-file-validate "$scratch"/usr/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$scratch"/usr/share/metainfo/*.metainfo.xml >"$work/appstream.txt" ||
    { cat "$work/appstream.txt"; fail "appstreamcli validate"; }

# The installed program on its own: an empty working directory, the player's files in a scratch home.
home=$work/home
mkdir -p "$home" "$work/run"
cd "$work/run"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
version=$("$program" --version)
[ "$version" = "tessaro $(dpkg-deb -f "$deb" Version)" ] || fail "--version says \"$version\""
printf 'key Enter\nkey Enter\nkey Enter\nkey Enter\nwait 500\nkey Enter\nquit\n' >script.txt
status=0
# The script plays by keyboard, so the PC has no mouse.
"$program" --headless --no-mouse --speed fast --seed 1 --script script.txt --trace trace.jsonl || status=$?
[ "$status" -eq 1 ] || fail "the headless game ended with status $status"
grep -q '"ev":"board"' trace.jsonl || fail "the headless game made no puzzle of the installed pictures"
"$program" --import "$scratch"/usr/share/icons/hicolor/256x256/apps/*.png >import.txt || fail "--import failed"
[ -f "$XDG_DATA_HOME"/tessaro/pictures/*.PCX ] || fail "--import wrote no picture"
# The window: with no window system the installed program finds and loads its module, which then
# finds no display.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "$program" 2>window.txt || status=$?
[ "$status" -eq 2 ] && grep -q "cannot open a window: no window system answered" window.txt ||
    { cat window.txt; fail "the installed program did not load its window module (status $status)"; }
cd "$work"
echo "installed and ran: $(echo "$installed" | wc -l) paths; $version; a headless puzzle; the window module; imported $(sed "s/.*imported as //" "$work/run/import.txt")"

"${dpkg_root[@]}" --purge tessaro >/dev/null
left=$(cd "$scratch" && find . -mindepth 1 -not -path './var' -not -path './var/lib' -not -path './var/lib/dpkg' \
    -not -path './var/lib/dpkg/*')
[ -z "$left" ] || fail "removing the package left: $left"
echo "removed: nothing left behind"
