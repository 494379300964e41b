#!/usr/bin/env bash
# What Tessaro costs the player's machine, measured side by side under Xvfb: CPU and wake-ups while
# waiting at a menu (also with a sound server, PulseAudio's null sink, where installed: the game's
# cost and the server's), in play and at the scramble prompt, with the X server's share beside each;
# peak memory; exec to the first non-black
# frame; a puzzle in a directory of 10,000 files and in three kinds of 50,000-file directory against
# one of 16; a GRF picture against the same
# drawing by libgd. Where installed, the same for DOSBox running a keyboard-polling DOS program of
# our own, and then the Google Benchmark suite. A benchmark, not a test: nothing here passes or fails.
#
#   tools/bench.sh                    the build in BUILD_DIR (default build/)
#   BASELINE=DIR tools/bench.sh       also another build directory, for before and after
#
# BENCH_SECONDS (default 5) is how long each waiting state is watched. DOSBox and libgd are only
# yardsticks: `apt-get install dosbox libgd-dev` brings them; the game depends on neither, nor on
# PulseAudio (`apt-get install pulseaudio`), which stands in for a desktop's sound server.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
baseline=${BASELINE:-}
seconds=${BENCH_SECONDS:-5}
pictures=$root/data/pictures
game_options=(--machine vga --seed 1 --no-mouse D)

[ -x "$build/host/tessaro" ] || "$root/tools/build.sh"
for program in Xvfb xdotool cc; do
    command -v "$program" >/dev/null || { echo "bench: $program is needed (tools/deps.sh installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
# The listings the game keeps between runs stay in the bench's own folder.
export XDG_CACHE_HOME=$work/cache
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$work"
}
trap cleanup EXIT

# An X server of our own, and no desktop session behind it.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 2>/dev/null &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
export DBUS_SESSION_BUS_ADDRESS=disabled:
xserver_pid=${pids[0]}

# A sound server of our own with a sink that plays to nowhere; without one the game has no device.
have_pulse=0
if command -v pulseaudio >/dev/null; then
    mkdir -p "$work/pulse" "$work/pulse-home"
    HOME="$work/pulse-home" PULSE_RUNTIME_PATH="$work/pulse" XDG_RUNTIME_DIR="$work/pulse" \
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --load=module-null-sink \
        --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
        --log-target=file:"$work/pulse.log" >/dev/null 2>&1 &
    pulse_pid=$!
    pids+=("$pulse_pid")
    for _ in $(seq 100); do [ -S "$work/pulse/native" ] && break; sleep 0.05; done
    [ -S "$work/pulse/native" ] && have_pulse=1
fi

cc -O2 -o "$work/first_frame" "$root/tools/bench/first_frame.c" -lX11 -lXext
have_gd=0
if [ -e /usr/include/gd.h ]; then
    cc -O2 -o "$work/gd_fills" "$root/tools/bench/gd_fills.c" -lgd && have_gd=1
fi

# The directories first, so they are as still as a player's by the time they are used: 16 pictures,
# and the same 16 in a folder of 10,000 files and in the three kinds of 50,000-file folder (8.3 names
# that never match, long names that need aliases, and pictures that sort after the 16).
folders=(dir10000 notes50000 long50000 grf50000)
mkdir -p "$work/dir16"
for folder in "${folders[@]}"; do mkdir -p "$work/$folder"; done
for f in $(ls "$pictures" | grep -E '\.(GRF|PCX)$' | head -16); do
    for folder in dir16 "${folders[@]}"; do cp "$pictures/$f" "$work/$folder/"; done
done
(cd "$work/dir10000" && seq -f 'note%04g.txt' 1 9984 | xargs touch)
(cd "$work/notes50000" && seq -f 'memo%04g.txt' 0 9999 | xargs touch && seq -f 'txt%05g.doc' 1 39984 | xargs touch)
(cd "$work/long50000" && seq -f 'holiday note %05g.text' 1 49984 | tr '\n' '\0' | xargs -0 touch)
(cd "$work/grf50000" && seq -f 'ZZ%05g.GRF' 1 49984 | xargs touch)
{
    printf 'key Space\n%.0s' 1 2 3 4 5 6
    for _ in $(seq 20); do echo "key Right Space Down Space"; done
    printf 'key V\nkey Space\nquit\n'
} >"$work/puzzle.txt"

# CPU nanoseconds of every thread of a process so far, and how often its threads went to sleep.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{s += $1} END {printf "%.0f", s}'; }
wakeups() { cat /proc/"$1"/task/*/status 2>/dev/null | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s + 0}'; }
peak_rss_mb() { awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' /proc/"$1"/status; }

# "CPU% wake-ups/s X-server-CPU% [other-CPU%]" of a process over BENCH_SECONDS, with the X server's
# CPU over the same time, and that of a second process when one is named.
watch() {
    local c0 w0 c1 w1 x0 x1 o0=0 o1=0
    c0=$(cpu_ns "$1"); w0=$(wakeups "$1"); x0=$(cpu_ns "$xserver_pid")
    [ -n "${2:-}" ] && o0=$(cpu_ns "$2")
    sleep "$seconds"
    c1=$(cpu_ns "$1"); w1=$(wakeups "$1"); x1=$(cpu_ns "$xserver_pid")
    [ -n "${2:-}" ] && o1=$(cpu_ns "$2")
    awk -v c="$((c1 - c0))" -v w="$((w1 - w0))" -v x="$((x1 - x0))" -v o="$((o1 - o0))" -v s="$seconds" \
        'BEGIN {printf "%.2f %.0f %.2f %.2f", c / s / 1e7, w / s, x / s / 1e7, o / s / 1e7}'
}

median() { sort -n | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

first_frame_ms() {
    for _ in 1 2 3 4 5; do "$work/first_frame" "$@"; sleep 0.3; done | median
}

# Waits until the trace holds `count` lines matching `pattern`.
wait_trace() {
    local pattern=$1 count=${2:-1}
    for _ in $(seq 300); do
        [ "$(grep -c -- "$pattern" "$work/trace" 2>/dev/null || true)" -ge "$count" ] && return 0
        sleep 0.05
    done
    echo "bench: the game never reached $pattern" >&2
    return 1
}

press() { xdotool key "$1"; }

declare -A result

# Starts `binary` in a window, with the environment given after it, and answers its title with a
# key; the game waits at the main menu then, its process in `game_pid`.
start_at_menu() {
    local binary=$1
    shift
    rm -f "$work/trace"
    env "$@" "$binary" --dir "$pictures" --trace "$work/trace" "${game_options[@]}" >/dev/null 2>&1 &
    game_pid=$!
    pids+=("$game_pid")
    local window
    window=$(xdotool search --sync --onlyvisible --name '^Tessaro$' | head -1)
    xdotool windowfocus --sync "$window"
    # The title screen and its tune come first; a key answers them.
    wait_trace '"ev":"play"'
    press space
    wait_trace '"ev":"menu"'
}

# The waiting states, memory and start-up of one Tessaro binary; results under `label`.
measure_tessaro() {
    local label=$1 binary=$2
    result[$label,first]=$(first_frame_ms "$binary" --dir "$pictures" "${game_options[@]}")
    start_at_menu "$binary"
    local pid=$game_pid
    sleep 1
    result[$label,menu]=$(watch "$pid")
    press space
    wait_trace '"ev":"menu"' 2
    press space
    wait_trace 'PRESS ANY KEY TO START'
    press space
    wait_trace 'Wait, Scrambling'
    # The prompt written after the scramble's minimum, not the one on page 1 before it.
    for _ in $(seq 300); do
        awk '/Wait, Scrambling/ {s = 1} s && /Press any key\/button to start/ {f = 1} END {exit !f}' "$work/trace" && break
        sleep 0.05
    done
    sleep 0.5
    result[$label,scramble]=$(watch "$pid")
    press space
    wait_trace '"ev":"select"'
    sleep 1
    result[$label,play]=$(watch "$pid")
    result[$label,rss]=$(peak_rss_mb "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    [ "$have_pulse" = 1 ] && measure_menu_with_sound "$label" "$binary"
    # In turns, so that whatever else the machine does weighs on every directory alike.
    for _ in $(seq 9); do
        for folder in dir16 "${folders[@]}"; do puzzle_us "$binary" "$folder" "$label" >>"$work/$label.$folder"; done
    done
    for folder in dir16 "${folders[@]}"; do result[$label,$folder]=$(best_ms <"$work/$label.$folder"); done
}

# The menu after the title tune, with the sound device on the sound server.
measure_menu_with_sound() {
    local label=$1 binary=$2
    start_at_menu "$binary" SDL_AUDIODRIVER=pulseaudio PULSE_SERVER="unix:$work/pulse/native"
    local pid=$game_pid
    sleep 2  # past the silence after which the device rests
    result[$label,menu_sound]=$(watch "$pid" "$pulse_pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
}

# One headless run of the same puzzle, in microseconds. The listings of the crowded folders are
# kept in a cache folder of the bench's own, as in a player's, so the first of the runs keeps them
# and the others start as a player's second game does.
puzzle_us() {
    local binary=$1 dir=$2 label=$3 t0 t1
    t0=$(date +%s%N)
    XDG_CACHE_HOME="$work/cache-$label" \
        "$binary" --headless --speed fast --seed 1 --no-mouse --script "$work/puzzle.txt" --dir "$work/$dir" D \
        >/dev/null 2>&1 || true
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000))
}

best_ms() { sort -n | head -1 | awk '{printf "%.2f", $1 / 1000}'; }

measure_tessaro now "$build/host/tessaro"
labels=(now)
if [ -n "$baseline" ]; then
    measure_tessaro before "$baseline/host/tessaro"
    labels=(before now)
fi

# DOSBox running a DOS program that polls the keyboard until Esc:
#   0: mov ah,1 / int 16h / jz 0 / mov ah,0 / int 16h / cmp al,27 / jne 0 / ret
have_dosbox=0
if command -v dosbox >/dev/null; then
    have_dosbox=1
    mkdir -p "$work/dos" "$work/home"
    printf '\xB4\x01\xCD\x16\x74\xFA\xB4\x00\xCD\x16\x3C\x1B\x75\xF2\xC3' >"$work/dos/POLL.COM"
    dosbox_cmd=(env HOME="$work/home" dosbox -noconsole -c "mount c $work/dos" -c "c:" -c "poll")
    result[dosbox,first]=$(first_frame_ms "${dosbox_cmd[@]}")
    "${dosbox_cmd[@]}" >/dev/null 2>&1 &
    pid=$!
    pids+=("$pid")
    sleep 2
    result[dosbox,menu]=$(watch "$pid")
    result[dosbox,rss]=$(peak_rss_mb "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    if [ "$have_pulse" = 1 ]; then
        SDL_AUDIODRIVER=pulse PULSE_SERVER="unix:$work/pulse/native" "${dosbox_cmd[@]}" >/dev/null 2>&1 &
        pid=$!
        pids+=("$pid")
        sleep 2
        result[dosbox,menu_sound]=$(watch "$pid" "$pulse_pid")
        kill "$pid"
        wait "$pid" 2>/dev/null || true
    fi
fi

# The GRF picture: Tessaro's whole drawing and its fills alone, against libgd doing the same.
"$build/tools/bench/grffills" "$pictures" TESSARO.GRF "$work/grf" >"$work/grf.txt"
grf_value() { awk -v k="$1" '$1 == k {print $2}' "$work/grf.txt"; }
if [ "$have_gd" = 1 ]; then
    "$work/gd_fills" "$work/grf" >>"$work/grf.txt"
    gd_fills_us=$(awk '$1 == "fills_us" {v = $2} END {print v}' "$work/grf.txt")
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {if (b > 0) printf "%.2f", a / b; else print "-"}'; }
field() { echo "${result[$1]:-- -}" | cut -d' ' -f"$2"; }

header="| state |"
rule="|---|"
for label in "${labels[@]}"; do
    header+=" Tessaro $label |"
    rule+="---|"
done
echo
echo "$header DOSBox | goal |"
echo "$rule---|---|"
row() {
    local name=$1 key=$2 column=$3 goal=$4
    local line="| $name |"
    for label in "${labels[@]}"; do line+=" $(field "$label,$key" "$column") |"; done
    if [ "$have_dosbox" = 1 ] && [ -n "${result[dosbox,$key]:-}" ]; then
        line+=" $(field "dosbox,$key" "$column") |"
    else
        line+=" - |"
    fi
    echo "$line $goal |"
}
row "CPU % waiting at a menu" menu 1 "0.1 or less"
row "wake-ups a second at a menu" menu 2 "none with nothing due"
row "X server CPU % at a menu" menu 3 "-"
if [ "$have_pulse" = 1 ]; then
    row "CPU % at a menu with a sound server" menu_sound 1 "0.1 or less"
    row "wake-ups a second at a menu with a sound server" menu_sound 2 "none with nothing due"
    row "sound server CPU % at the game's menu" menu_sound 4 "0.1 or less"
fi
row "CPU % in play (cursor blinking)" play 1 "2 or less"
row "X server CPU % in play" play 3 "-"
row "CPU % at the scramble prompt" scramble 1 "4 or less"
row "X server CPU % at the scramble prompt" scramble 3 "-"
row "peak resident MB" rss 1 "35 or less"
row "exec to first non-black frame, ms" first 1 "60 or less"
if [ "$have_dosbox" = 1 ]; then
    line="| first frame / DOSBox's first frame |"
    for label in "${labels[@]}"; do line+=" $(ratio "${result[$label,first]}" "${result[dosbox,first]}") |"; done
    echo "$line - | 0.8 or less |"
fi
puzzle_row() {
    local name=$1 folder=$2 goal=$3
    local line="| puzzle in $name / in 16 |"
    for label in "${labels[@]}"; do
        line+=" $(ratio "${result[$label,$folder]}" "${result[$label,dir16]}") (${result[$label,$folder]} / ${result[$label,dir16]} ms) |"
    done
    echo "$line - | $goal |"
}
puzzle_row "10,000 files" dir10000 "1.25 or less"
puzzle_row "50,000: 8.3 names that never match" notes50000 "1.25 or less"
puzzle_row "50,000: long names" long50000 "1.25 or less"
puzzle_row "50,000 pictures" grf50000 "1.25 or less"
if [ "$have_gd" = 1 ]; then
    earlier=""
    [ -n "$baseline" ] && earlier=" - |"
    gd_whole_us=$(awk '$1 == "whole_us" {print $2}' "$work/grf.txt")
    echo "| GRF picture drawn / libgd's same drawing |$earlier $(ratio "$(grf_value render_us)" "$gd_whole_us") | - | 1.0 or less |"
    echo "| GRF fills / libgd's same fills |$earlier $(ratio "$(grf_value fills_us)" "$gd_fills_us") | - | 1.0 or less |"
    echo "(libgd's result differs from Tessaro's in $(awk '$1 == "differ" {print $2}' "$work/grf.txt") pixels)"
fi

echo
"$build/tests/benchmarks" --benchmark_min_time=0.2 2>/dev/null || true
if [ -n "$baseline" ] && [ -x "$baseline/tests/benchmarks" ]; then
    echo "before:"
    "$baseline/tests/benchmarks" --benchmark_min_time=0.2 2>/dev/null || true
fi
