#!/usr/bin/env bash
# A soak: one simulated hour, headless, of rounds garage → play → drive → a mission → pause →
# garage, printing the game's resident memory every simulated minute. The first and the last
# figure should be the same: nothing the game keeps grows with the length of play.
#
#   scripts/soak.sh [MINUTES] [PRESET]      (default 60 minutes, the release preset)
#   DRAVOLINE=path/to/dravoline scripts/soak.sh 60     (another build, for a before/after)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
minutes="${1:-60}"
preset="${2:-release}"
bin="${DRAVOLINE:-$root/build/$preset/dravoline}"
[[ -x "$bin" ]] || { cmake --preset "$preset" >/dev/null && cmake --build --preset "$preset" -j "$(nproc)" --target dravoline; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
scn="$work/soak.scn"

# One round is one simulated minute (60.0 s of waits).
{
  echo "set-pref LastMissionplayed int 1"
  for ((m = 1; m <= minutes; m++)); do
    cat <<ROUND
wait 7
press OnClick_Play
wait 5.5
expect scene = GamePlay
teleport -20 0.5 -236 0
drive 1 0
wait 4
drive 0.5 1 0 1
wait 1.5
drive 0 0 1
wait 3
teleport -56 0.5 -138 90
drive 1 0
wait 1.6
drive 0 0 1
wait 10.4
press Go
wait 6
expect active Timer_text_obj
press Pause_Resume
wait 1
press Back_to_Garage
wait 20
expect scene = Garage
say minute $m
ROUND
  done
  echo "wait 60"  # the last figure is read while the game still runs
} >"$scn"

fifo="$work/out"
mkfifo "$fifo"
stdbuf -oL "$bin" --headless --scenario "$scn" --data-dir "$work/data" >"$fifo" 2>"$work/stderr" &
pid=$!
first="" last=""
while IFS= read -r line; do
  if [[ "$line" == minute* ]]; then
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo "?")
    echo "$line: ${rss} kB resident"
    [[ -z "$first" ]] && first="$rss"
    last="$rss"
  fi
done <"$fifo"
status=0
wait "$pid" || status=$?
if [[ $status -ne 0 ]]; then
  echo "the run ended with status $status:" >&2
  cat "$work/stderr" >&2
  exit "$status"
fi
echo "first minute ${first} kB, last minute ${last} kB"
