#!/usr/bin/env bash
# The long soak, by hand:  tools/soak.sh [GAMES] [GRADES_A_GAME] [MEMORY_GRADES]
# Random keyboard and mouse play over every option letter and level through headless scripts, each
# game checked from its trace as it streams (see tests/soak/); now and then a game records its sound
# and prints to a pipe, which are checked too. JOBS=N plays N shards of the games at once, each
# from its own seeds. Defaults: 800 games of 5 grades each (every letter and level ten times over),
# and a memory comparison of a game of 10 grades (two at every level) with one of 2000.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
games=${1:-800}
grades=${2:-5}
memory_grades=${3:-2000}
jobs=${JOBS:-1}
"$root/tools/build.sh" >/dev/null
soak=${BUILD_DIR:-$root/build}/tests/soak_tests
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

# Shard i plays games i, i + jobs, ... : its own seeds, and every letter and level as the count allows.
per_shard=$(( (games + jobs - 1) / jobs ))
pids=()
outputs=()
for (( shard = 0; shard < jobs; shard++ )); do
  TESSARO_SOAK_GAMES=$per_shard TESSARO_SOAK_PUZZLES=$grades TESSARO_SOAK_SEED=$(( 1 + shard * per_shard )) \
    "$soak" --gtest_filter='Soak.RandomPlay*' > "$logs/shard$shard" 2>&1 &
  pids+=($!)
  outputs+=("$logs/shard$shard")
done
TESSARO_SOAK_MEMORY_PUZZLES=$memory_grades "$soak" --gtest_filter='Soak.Memory*' > "$logs/memory" 2>&1 &
pids+=($!)
outputs+=("$logs/memory")
# Each run by its exit status; a failed one shows its log.
status=0
for (( i = 0; i < ${#pids[@]}; i++ )); do
  wait "${pids[i]}" && continue
  status=1
  cat "${outputs[i]}"
done
grep -h '^soak:' "$logs"/shard* | awk '
  { for (i = 1; i <= NF; ++i) if ($i ~ /^[0-9.]+,?$/) { sub(",", "", $i); sum[i] += $i; if ($i > most[i]) most[i] = $i } }
  END { printf "soak: games %d, puzzles %d, grades %d, by mouse %d, peeks %d, selects %d, menus %d, emulated hours %.1f, most memory %d KiB, prints %d, print bytes %d, tunes %d, recorded games %d (%d s of sound), games printing to a pipe %d (%d bytes through it)\n",
        sum[3], sum[5], sum[7], sum[10], sum[12], sum[14], sum[16], sum[19], most[22], sum[25], sum[28], sum[30], sum[33], sum[36], sum[42], sum[46] }'
grep -h '^soak memory:' "$logs/memory" || true
exit $status
