#!/usr/bin/env bash
# The windowed game's figures that Google Benchmark cannot take, on the off-screen video driver at 1080x1920
# against the companion server on loopback: peak memory over a scripted first session, time from launch to
# the started game with a profile, the shop's opening from tap to drawn, and the CPU an idle planet view and
# an idle map cost over 20 s (user + system time of every thread, as getrusage counts it).
#
# Usage: bench/window_session.sh [BUILD_DIR] [RUNS]   (defaults: build/release, 5 runs of the timed parts)
# Extra environment reaches the game, e.g. LP_NUM_THREADS=0 to run the software driver without its threads.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
runs="${2:-5}"
game="$build/src/app/starhold"
server="$build/src/server/starhold-server"
for binary in "$game" "$server"; do
  if [ ! -x "$binary" ]; then
    echo "window_session: $binary is missing (build the release preset first)" >&2
    exit 2
  fi
done

work="$(mktemp -d -t starhold-session.XXXXXX)"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

"$server" --port 0 >"$work/server.log" 2>&1 &
server_pid=$!
port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log" | head -n 1)"
  [ -n "$port" ] && break
  sleep 0.05
done
if [ -z "$port" ]; then
  echo "window_session: the companion server did not start" >&2
  exit 1
fi

ticks_per_second="$(getconf CLK_TCK)"
now_us() { echo "${EPOCHREALTIME/./}"; }

# run_game DATA_DIR SCRIPT OUT: runs the windowed game on SCRIPT and writes each output line to OUT as
# "MS_SINCE_LAUNCH CPU_TICKS LINE"; CPU ticks (user + system) are read when a "mark.*" line arrives.
run_game() {
  local data="$1" script="$2" out="$3"
  local fifo="$work/fifo"
  rm -f "$fifo"
  mkfifo "$fifo"
  local start
  start="$(now_us)"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --verbose --data-dir "$data" \
    --services-url "http://127.0.0.1:$port/" --window-size 1080x1920 --script "$script" >"$fifo" 2>&1 &
  local pid=$!
  local line now ticks stat
  : >"$out"
  while IFS= read -r line; do
    now="$(now_us)"
    ticks=0
    if [[ "$line" == mark.* ]] && read -r -a stat <"/proc/$pid/stat" 2>/dev/null; then
      ticks=$((stat[13] + stat[14]))
    fi
    echo "$(((now - start) / 1000)) $ticks $line" >>"$out"
  done <"$fifo"
  if ! wait "$pid"; then
    echo "window_session: the game failed on $script; its output:" >&2
    cat "$out" >&2
    exit 1
  fi
}

# mark_field OUT NAME FIELD: field 1 (milliseconds) or 2 (CPU ticks) of the marker line NAME.
mark_field() {
  awk -v name="mark.$2=" -v field="$3" 'index($3, name) == 1 { print $field; exit }' "$1"
}

median() {
  sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) { print "n/a" } else { print v[int((NR + 1) / 2)] } }'
}

planet_ui="Canvas/SafeAreaPanel/PlanetUI"
shop="Canvas/SafeAreaPanel/ShopPanel"

# A first session: the first launch (it creates the profile and restarts), buying planet 0, taps, two
# buildings, a while on the planet view, the shop's two pages, the map.
{
  echo "wait-node Canvas/LoadingScreen_2 inactive 90"
  echo "frames 10"
  echo "tap Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/PlanetBuyButton2"
  echo "seconds 1"
  for _ in $(seq 1 50); do echo "touch 0.9 0.5"; done
  echo "tap $planet_ui/BuildButtons/Button0"
  echo "wait-node Canvas/SafeAreaPanel/EventWindow active 5"
  echo "tap Canvas/SafeAreaPanel/EventWindow/Panel/Button"
  for _ in $(seq 1 55); do echo "touch 0.9 0.5"; done
  echo "tap $planet_ui/BuildButtons/Button0"
  echo "seconds 10"
  echo "tap $planet_ui/BottomPanel/ShopButton"
  echo "seconds 2"
  echo "tap $shop/GoldTab"
  echo "seconds 2"
  echo "tap $shop/ItemsTab"
  echo "seconds 2"
  echo "tap $shop/BackButton"
  echo "seconds 2"
  echo "tap $planet_ui/BottomPanel/MapButton"
  echo "seconds 3"
} >"$work/first.txt"
mkdir -p "$work/data"
run_game "$work/data" "$work/first.txt" "$work/first.out"
peak_kib="$(sed -n 's/.*peak memory (VmHWM): \([0-9]*\) KiB.*/\1/p' "$work/first.out" | tail -n 1)"
echo "first session: peak RSS $((peak_kib / 1024)) MiB"

# Launch to the started game with the profile just made: the start task's last log line before it sets
# game_started (same frame), and the end of that frame, which draws the started game.
printf 'wait-node Canvas/LoadingScreen_2 inactive 30\npref mark.started\n' >"$work/start.txt"
starts=()
drawn=()
for i in $(seq 1 "$runs"); do
  run_game "$work/data" "$work/start.txt" "$work/start.out"
  starts+=("$(awk 'index($0, "world:   Update All Ranks end.") { print $1; exit }' "$work/start.out")")
  drawn+=("$(mark_field "$work/start.out" started 1)")
done
echo "launch to game_started with a profile: median $(printf '%s\n' "${starts[@]}" | median) ms" \
  "(runs: ${starts[*]}); its frame drawn: median $(printf '%s\n' "${drawn[@]}" | median) ms (runs: ${drawn[*]})"

# The shop's opening: a tap on its button until that frame is drawn; the shop is closed again and the
# planet view shown for 5 s between openings.
{
  echo "wait-node Canvas/LoadingScreen_2 inactive 30"
  echo "tap Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/ManageButton"
  echo "seconds 5"
  for i in $(seq 1 "$runs"); do
    echo "pref mark.tap$i"
    echo "tap $planet_ui/BottomPanel/ShopButton"
    echo "pref mark.drawn$i"
    echo "seconds 1"
    echo "tap $shop/BackButton"
    echo "seconds 5"
  done
} >"$work/shop.txt"
run_game "$work/data" "$work/shop.txt" "$work/shop.out"
opens=()
for i in $(seq 1 "$runs"); do
  opens+=($(($(mark_field "$work/shop.out" "drawn$i" 1) - $(mark_field "$work/shop.out" "tap$i" 1))))
done
echo "shop opening, tap to drawn: median $(printf '%s\n' "${opens[@]}" | median) ms (runs: ${opens[*]})"

# idle_cpu NAME COMMANDS: CPU share of a core over 20 s of the screen the commands lead to, left alone.
idle_cpu() {
  local name="$1" commands="$2"
  printf 'wait-node Canvas/LoadingScreen_2 inactive 30\n%s\nseconds 3\npref mark.begin\nseconds 20\npref mark.end\n' \
    "$commands" >"$work/idle.txt"
  run_game "$work/data" "$work/idle.txt" "$work/idle.out"
  local t0 t1 c0 c1
  t0="$(mark_field "$work/idle.out" begin 1)"
  t1="$(mark_field "$work/idle.out" end 1)"
  c0="$(mark_field "$work/idle.out" begin 2)"
  c1="$(mark_field "$work/idle.out" end 2)"
  awk -v name="$name" -v ticks=$((c1 - c0)) -v hz="$ticks_per_second" -v ms=$((t1 - t0)) \
    'BEGIN { printf "idle %s: %.2f cores (user+sys %.1f s over %.1f s)\n", name, ticks / hz / (ms / 1000), ticks / hz, ms / 1000 }'
}
idle_cpu "planet view" "tap Canvas/SafeAreaPanel/WorldmapUI/Bottom/SelectedRoot/ManageButton"
idle_cpu "map" "frames 1"
