#!/usr/bin/env bash
# The kill test at length: the game SIGKILLed at 1,000 random moments of its preference writes
# (CI runs 50). Any seed repeats a run: scripts/durability.sh [KILLS] [SEED] [PRESET]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kills="${1:-1000}"
seed="${2:-$RANDOM}"
preset="${3:-dev}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)" --target dravoline test_durability
DRAVOLINE_KILLS="$kills" DRAVOLINE_KILL_SEED="$seed" "$root/build/$preset/tests/test_durability"
