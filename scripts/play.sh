#!/usr/bin/env bash
# Builds the game and plays it: in a window when a display is there, otherwise the built-in demo
# scenario runs headless and prints what happens.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh" release
exec "$root/build/release/dravoline" "$@"
