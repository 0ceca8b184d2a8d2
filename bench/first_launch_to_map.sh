#!/usr/bin/env bash
# Wall time from starting the windowed game on a fresh data folder to the galaxy map (the first launch restarts
# once on the way), against the companion server on loopback as tools/play runs it.
# Usage: bench/first_launch_to_map.sh [plain|secure] [RUNS]   (uses build/release: run tools/play once first)
#   plain:  only --services-url; the secure address is tried first and fails against the plain server
#   secure: the server also serves HTTPS on a local authority's certificate, which the game trusts (--ca-file)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-secure}"
runs="${2:-5}"
game="$root/build/release/src/app/starhold"
server="$root/build/release/src/server/starhold-server"
[ -x "$game" ] && [ -x "$server" ] || { echo "build/release first (tools/play builds it)" >&2; exit 1; }

work="$(mktemp -d -t starhold-bench.XXXXXX)"
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

server_args=(--port 0)
if [ "$mode" = secure ]; then
  "$root/tools/local-tls" "$work/tls" >/dev/null
  server_args+=(--tls-cert "$work/tls/server.pem" --tls-key "$work/tls/server.key" --tls-port 0)
elif [ "$mode" != plain ]; then
  echo "mode is plain or secure" >&2
  exit 2
fi
"$server" "${server_args[@]}" >"$work/server.log" 2>&1 &
server_pid=$!
port=""
tls_port=""
for _ in $(seq 1 100); do
  port="$(sed -n 's/^listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")"
  tls_port="$(sed -n 's/^listening on https:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/server.log")"
  [ -n "$port" ] && { [ "$mode" = plain ] || [ -n "$tls_port" ]; } && break
  sleep 0.05
done
[ -n "$port" ] || { cat "$work/server.log" >&2; exit 1; }

game_args=(--services-url "http://127.0.0.1:$port/")
if [ "$mode" = secure ]; then
  game_args+=(--secure-url "https://127.0.0.1:$tls_port/" --ca-file "$work/tls/ca.pem")
fi

times=()
for run in $(seq 1 "$runs"); do
  data="$work/data-$run"
  errors=0
  elapsed=""
  start=$EPOCHREALTIME
  coproc GAME {
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy exec "$game" --verbose --data-dir "$data" \
      "${game_args[@]}" 2>&1
  }
  game_pid=$GAME_PID
  while IFS= read -r -t 60 line <&"${GAME[0]}"; do
    case "$line" in
      "[error] TimeClient: error") errors=$((errors + 1)) ;;
      "[info] LoadMainPlanets end.")
        elapsed="$(awk -v a="$start" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.3f", b - a }')"
        break
        ;;
    esac
  done
  kill "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  [ -n "$elapsed" ] || { echo "run $run: the map was not reached" >&2; exit 1; }
  echo "run $run: ${elapsed} s to the map, $errors time-client errors"
  times+=("$elapsed")
done
printf '%s\n' "${times[@]}" | sort -n |
  awk -v mode="$mode" '{ t[NR] = $1 } END { printf "%s: median %.3f s (min %.3f, max %.3f) over %d runs\n",
    mode, (NR % 2 ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2), t[1], t[NR], NR }'
