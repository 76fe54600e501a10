#!/usr/bin/env bash
# A window's run ends the program without tearing down its devices, and still leaves what
# it owes behind: the recording closed with its end line, the frame-time report, and every
# preference change on disk (read back by a second run's recording of its start).
#   window_exit_test.sh GAME_BINARY
set -euo pipefail

game=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "window_exit_test: $*" >&2
  exit 1
}

"$game" --window 640x360 --level 2 --frames 40 --data-dir "$scratch/data" \
  --record "$scratch/run.jsonl" --frame-times "$scratch/frames.txt" >"$scratch/out" 2>&1 ||
  fail "the windowed run exited $?: $(cat "$scratch/out")"
grep -q '^summary: .*"interval_ms"' "$scratch/out" || fail "no summary line: $(cat "$scratch/out")"
tail -n 1 "$scratch/run.jsonl" | grep -q '"event": *"end"' || fail "the recording has no end line"
[ "$(head -n 1 "$scratch/frames.txt")" = "frame interval_ms work_ms steps" ] || fail "no report"

"$game" --headless --frames 1 --data-dir "$scratch/data" --record "$scratch/again.jsonl" \
  >/dev/null 2>&1 || fail "the second run exited $?"
head -n 1 "$scratch/again.jsonl" | grep -q '"State": *2' || fail "the level picked was not saved"
echo "window_exit_test: the recording, the report and the preferences were all kept"
