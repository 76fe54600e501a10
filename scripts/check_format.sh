#!/usr/bin/env bash
# Fails when any C++ file differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#files[@]} -eq 0 ] && exit 0
if ! clang-format --dry-run -Werror "${files[@]}" 2>/tmp/tb-format.log; then
  echo "format: these files need clang-format -i:"
  grep -o '^[^:]*:' /tmp/tb-format.log | sort -u | sed 's/:$//' | sed 's/^/  /'
  exit 1
fi
