#!/bin/sh
# Fuzzes the banner feed (parsing, both selections, cache file names) with libFuzzer for SECONDS
# (default 60). Builds with clang into build/fuzz; new inputs collect in build/fuzz/corpus, the
# seeds stay in tests/fuzz/corpus. Not part of the test suite or the CI.
set -eu
cd "$(dirname "$0")/.."
seconds=${1:-60}
command -v clang++ >/dev/null || { echo "fuzz.sh needs clang (apt-get install clang)" >&2; exit 2; }
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DDRAVOLINE_FUZZ=ON >/dev/null
cmake --build build/fuzz --target fuzz_feed_selection
mkdir -p build/fuzz/corpus
exec build/fuzz/fuzz_feed_selection -max_total_time="$seconds" -max_len=65536 -timeout=10 \
  build/fuzz/corpus tests/fuzz/corpus
