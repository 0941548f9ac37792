#!/usr/bin/env bash
# Frame times of the first scene (or the one named with --scene NAME) at 1280×720 under Xvfb with
# Mesa's software renderer (llvmpipe): prints the median and the 99th percentile.
# Usage: bench/frame_times.sh [FRAMES] [dravoline options...]
#   bench/frame_times.sh 600 --scene GamePlay --after 3                  # the city, every core
#   LP_NUM_THREADS=2 bench/frame_times.sh 600 --scene GamePlay --after 3 # as on a two-core machine
# --after SECONDS plays that long before the measured frames (the city's loading cover lifts at 2 s).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
frames="${1:-600}"
shift || true
binary="${DRAVOLINE_BINARY:-$root/build/release/dravoline}"
if [ ! -x "$binary" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)"
fi
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
# Software rendering even where a GPU driver would be found; an empty LP_NUM_THREADS would mean
# no rasteriser threads at all, so it is set only when given.
export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
[ -n "${LP_NUM_THREADS:-}" ] || unset LP_NUM_THREADS
xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --bench-frames "$frames" --data-dir "$data" "$@"
