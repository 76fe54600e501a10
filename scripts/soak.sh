#!/usr/bin/env bash
# Soak: the bot plays levels one after another, headless, in one process (tools/bot_soak):
#   1. under AddressSanitizer and UndefinedBehaviorSanitizer: any error or leak, or a level
#      that neither wins nor loses within its frame budget, fails the run;
#   2. without sanitizers, for memory: peak resident memory and the growth per battle over
#      the second half of the run, which must stay under a few kB.
# A won level goes on through the victory panel's next-level button; a lost one through
# the game-over panel's menu button, the menu's unlock-all and the next level's button.
# Not part of the test suite.
#
#   scripts/soak.sh [--from N] [--to M] [--seed S] [--budget FRAMES]
#                   [--asan-to M] [--max-growth KB] [--skip-asan] [--skip-memory]
#
# --asan-to stops the sanitizer run early (it is some ten times slower); the memory run
# always plays --from to --to.
set -euo pipefail
cd "$(dirname "$0")/.."

from=1
to=99
asan_to=""
seed=1
budget=54000 # 15 minutes of game time a level
max_growth=8
run_asan=1
run_memory=1
jobs=${JOBS:-4}
while [ $# -gt 0 ]; do
  case "$1" in
    --from) from=$2; shift 2 ;;
    --to) to=$2; shift 2 ;;
    --asan-to) asan_to=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --budget) budget=$2; shift 2 ;;
    --max-growth) max_growth=$2; shift 2 ;;
    --skip-asan) run_asan=0; shift ;;
    --skip-memory) run_memory=0; shift ;;
    *) echo "soak: unknown argument $1" >&2; exit 2 ;;
  esac
done
asan_to=${asan_to:-$to}

status=0

build() { # folder, extra cmake options...
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja -DTB_BUILD_TESTS=OFF -DTB_BUILD_BENCH=OFF "$@" >/dev/null
  cmake --build "$dir" -j "$jobs" --target bot_soak >/dev/null
}

soak() { # label, binary, arguments...
  local label=$1 binary=$2
  shift 2
  local log
  log=$(mktemp)
  local started=$SECONDS
  if "$binary" "$@" >"$log" 2>&1; then
    echo "soak ($label): passed in $((SECONDS - started)) s"
  else
    echo "soak ($label): FAILED after $((SECONDS - started)) s" >&2
    status=1
  fi
  { grep -E '^level ' "$log" || true; } | awk '{print $3}' | sort | uniq -c | sed "s/^/  $label: /"
  { grep -E '^(soak:|bot_soak:)' "$log" || true; } | sed "s/^/  /"
  # Sanitizer reports and anything else unexpected.
  { grep -vE '^(level |summary:|soak:|bot_soak:)' "$log" || true; } | head -40 | sed "s/^/  | /"
  rm -f "$log"
}

if [ "$run_asan" = 1 ]; then
  build build-soak-asan -DTB_SANITIZE=ON
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    soak "asan+ubsan, levels $from-$asan_to" ./build-soak-asan/bot_soak \
    --from "$from" --to "$asan_to" --seed "$seed" --budget "$budget" --assets "$PWD/assets"
fi

if [ "$run_memory" = 1 ]; then
  build build-soak -DCMAKE_BUILD_TYPE=Release
  soak "memory, levels $from-$to" ./build-soak/bot_soak \
    --from "$from" --to "$to" --seed "$seed" --budget "$budget" --max-growth "$max_growth" \
    --assets "$PWD/assets"
fi

exit $status
