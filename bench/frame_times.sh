#!/usr/bin/env bash
# Frame times of the first scene (or the one named with --scene NAME) at 1280×720 under Xvfb
# with Mesa's software renderer: prints the median and the 99th percentile.
# Usage: bench/frame_times.sh [FRAMES] [dravoline options...]
#   LP_NUM_THREADS=2 bench/frame_times.sh 600 --scene RenderTest   # as on a two-core machine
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
exec xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --bench-frames "$frames" --data-dir "$data" "$@"
