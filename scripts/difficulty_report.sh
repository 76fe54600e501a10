#!/usr/bin/env bash
# Difficulty report: both bots play every level from a fresh start, and the whole campaign
# with carry-over, over several seeds (tools/difficulty_report); writes a table and a plot
# of win rate against level. Not part of the test suite.
#
#   scripts/difficulty_report.sh [difficulty_report options...]
#
# Options go to the tool (--seeds, --from, --to, --bots, --no-fresh, --no-campaign, --out);
# JOBS sets how many battles run at once (default: every core; on a shared machine give
# fewer).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${JOBS:-$(nproc)}
dir=build-report

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTB_BUILD_TESTS=OFF \
  -DTB_BUILD_BENCH=OFF >/dev/null
cmake --build "$dir" -j "$jobs" --target bot_soak difficulty_report >/dev/null

"./$dir/difficulty_report" --soak "./$dir/bot_soak" --assets "$PWD/assets" --jobs "$jobs" "$@"
