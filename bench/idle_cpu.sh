#!/usr/bin/env bash
# CPU time per wall second of the windowed game in the city under Xvfb with Mesa's software
# renderer (llvmpipe): while driving (W and A, then S and D, held), paused (P) and unfocused (the X focus on the root
# window; the city pauses itself then), the three alternated for several rounds in one run.
# Several binaries (an older build beside this one, say) are measured one after the other.
# Usage: bench/idle_cpu.sh [ROUNDS] [SECONDS] [BINARY...]
#   bench/idle_cpu.sh 3 4 /tmp/old/dravoline build/dev/dravoline
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
rounds="${1:-3}"
seconds="${2:-4}"
shift 2 || shift $# || true
binaries=("$@")
[ ${#binaries[@]} -gt 0 ] || binaries=("${DRAVOLINE_BINARY:-$root/build/dev/dravoline}")
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)

# utime + stime of a process, in clock ticks (every thread).
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# Cores busy over $seconds, as CPU seconds per wall second.
sample() {
  local pid=$1 c0 c1 t0 t1
  c0=$(cpu_ticks "$pid")
  t0=$(date +%s.%N)
  sleep "$seconds"
  c1=$(cpu_ticks "$pid")
  t1=$(date +%s.%N)
  awk -v c="$((c1 - c0))" -v hz="$ticks" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", c / hz / (t1 - t0) }'
}

for binary in "${binaries[@]}"; do
  exec 3>"$work/displayfd"
  Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  pids+=("$xvfb")
  for _ in $(seq 50); do [ -s "$work/displayfd" ] && break; sleep 0.1; done
  exec 3>&-
  export DISPLAY=":$(head -n1 "$work/displayfd")"
  : >"$work/displayfd"
  data="$(mktemp -d -p "$work")"
  "$binary" --data-dir "$data" --scene GamePlay >/dev/null 2>&1 &
  game=$!
  pids+=("$game")
  wid=""
  for _ in $(seq 100); do
    wid=$(xdotool search --pid "$game" 2>/dev/null | head -n1 || true)
    [ -n "$wid" ] && break
    sleep 0.1
  done
  [ -n "$wid" ] || { echo "no window from $binary" >&2; exit 1; }
  xdotool windowfocus "$wid"
  sleep 5  # the city's loading cover
  root_window=$(xwininfo -root | awk '/Window id:/ { print $4 }')
  echo "$binary ($DISPLAY, ${seconds} s samples)"
  for r in $(seq "$rounds"); do
    xdotool windowfocus "$wid"
    # Forwards to the left, then backwards to the right: straight on, or round one way, the car
    # would reach a mission's start zone and its panel.
    keys="w a"
    [ $((r % 2)) = 1 ] || keys="s d"
    # shellcheck disable=SC2086
    xdotool keydown $keys
    drive=$(sample "$game")
    # shellcheck disable=SC2086
    xdotool keyup $keys
    xdotool key p
    sleep 0.5
    paused=$(sample "$game")
    xdotool key p
    xdotool windowfocus "$root_window"
    sleep 0.5
    unfocused=$(sample "$game")
    xdotool windowfocus "$wid"
    sleep 0.3
    xdotool key p  # the focus loss paused the city
    sleep 0.3
    echo "  round $r: driving $drive, paused $paused, unfocused $unfocused cores"
  done
  kill "$game" "$xvfb" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
done
