#!/usr/bin/env bash
# Runs every libFuzzer target (tests/fuzz/fuzz_*.cpp) for a set time each, clang with address
# and undefined-behaviour sanitizers. New inputs go to build/fuzz/work/NAME (the seeds in
# tests/fuzz/corpus/NAME are read, never written); a crash leaves its input in build/fuzz.
#
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]     (default 60 s, every target)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
shift || true
cd "$root"
cmake --preset fuzz >/dev/null
targets=("$@")
if [[ ${#targets[@]} -eq 0 ]]; then
  for f in tests/fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp | sed 's/^fuzz_//')"); done
fi
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"
status=0
for t in "${targets[@]}"; do
  work="build/fuzz/work/$t"
  mkdir -p "$work"
  echo "== fuzz_$t for ${seconds} s"
  (cd build/fuzz && "./tests/fuzz/fuzz_$t" "$root/$work" "$root/tests/fuzz/corpus/$t" \
     -max_total_time="$seconds" -print_final_stats=1) || status=1
done
exit $status
