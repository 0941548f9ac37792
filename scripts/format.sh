#!/usr/bin/env bash
# The C++ sources as clang-format (.clang-format) lays them out.
#   scripts/format.sh check   lists the files that differ and fails (what .ci/run does)
#   scripts/format.sh fix     rewrites them in place
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
mode="${1:-check}"
command -v clang-format >/dev/null || { echo "scripts/format.sh needs clang-format (scripts/packages.txt)" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' '*.h')
case "$mode" in
  fix) clang-format -i "${files[@]}" ;;
  check)
    bad=()
    for f in "${files[@]}"; do
      clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
    done
    if ((${#bad[@]})); then
      printf 'not formatted (scripts/format.sh fix): %s\n' "${bad[@]}" >&2
      exit 1
    fi ;;
  *) echo "usage: scripts/format.sh check|fix" >&2; exit 2 ;;
esac
