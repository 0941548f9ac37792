#!/usr/bin/env bash
# Renders the README's pictures, docs/garage.png and docs/city.png, at 1280×720 under Xvfb.
# Usage: scripts/screenshots.sh   (builds the release preset first when it is missing)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
binary="${DRAVOLINE_BINARY:-$root/build/release/dravoline}"
[ -x "$binary" ] || "$root/scripts/setup.sh" release
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
shot() {
  rm -rf "$data/prefs"
  xvfb-run -a -s "-screen 0 1280x720x24" "$binary" --data-dir "$data/prefs" --screenshot "$@"
}
shot "$root/docs/garage.png" --after 8
shot "$root/docs/city.png" --after 0.3 --scenario "$root/docs/city.scn"
