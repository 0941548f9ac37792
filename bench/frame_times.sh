#!/usr/bin/env bash
# Frame times of the window at 1280×720 under Xvfb with Mesa's software renderer (llvmpipe), each
# beside a frame that only clears and swaps, measured in the same run: the median and the 99th
# percentile of both, their ratios, and the CPU time a frame takes (every thread) against the
# floor's; then a frame that draws one textured quad over the window, against the same floor:
# the least that any picture filling the window costs on this renderer. With no options it measures the garage (after its splash) and the city; otherwise
# the scene that the dravoline options name.
# Usage: bench/frame_times.sh [FRAMES] [dravoline options...]
#   LP_NUM_THREADS=2 bench/frame_times.sh 600                            # garage and city, two cores
#   bench/frame_times.sh 600 --scene GamePlay --after 3                  # the city, every core
#   bench/frame_times.sh 600 --scene GamePlay --after 3 --set render.scale=1  # no automatic scale
# --after SECONDS plays that long before the measured frames (the city's loading cover lifts at 2 s,
# the garage's splash at about 6 s).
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
# Each run starts from fresh progress.
run() { xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --bench-frames "$frames" --data-dir "$(mktemp -d -p "$data")" "$@"; }
if [ $# -gt 0 ]; then
  run "$@"
else
  run --after 8
  run --scene GamePlay --after 3
fi
