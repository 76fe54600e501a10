#!/usr/bin/env bash
# Fails when any C++ file differs from what .clang-format makes of it.
# The formatter's version is pinned: another major version lays the same code out
# differently, so a check that passes on one machine would fail on the next.
set -euo pipefail
cd "$(dirname "$0")/.."
format=clang-format-14
if ! command -v "$format" >/dev/null; then
  echo "format: $format is missing (Debian package clang-format-14; scripts/setup.sh installs it)" >&2
  exit 1
fi
mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
[ ${#files[@]} -eq 0 ] && exit 0
log=$(mktemp "${TMPDIR:-/tmp}/tb-format.XXXXXX")
trap 'rm -f "$log"' EXIT
if ! "$format" --dry-run -Werror "${files[@]}" 2>"$log"; then
  echo "format: these files need $format -i:"
  grep -o '^[^:]*:' "$log" | sort -u | sed 's/:$//' | sed 's/^/  /'
  exit 1
fi
