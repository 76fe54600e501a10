#!/usr/bin/env bash
# Prints how long a clean build of this checkout takes with nothing cached.
#   bench/build_time.sh            the Release build players install (tests, tools, benches)
#   bench/build_time.sh --test-sh  what ./test.sh compiles: g++ RelWithDebInfo with tests,
#                                  tools and benches, then clang without tools and benches
# TB_BUILD_JOBS sets -j (2 unless told); TB_BUILD_CPUS (for example 2,3) pins the build to
# those cores. Each build goes to a scratch folder that is removed afterwards, with ccache
# turned off; the five slowest steps of each are listed under its figure.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${TB_BUILD_JOBS:-2}
pin=()
if [ -n "${TB_BUILD_CPUS:-}" ]; then pin=(taskset -c "$TB_BUILD_CPUS"); fi
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tb-build-time.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export CCACHE_DISABLE=1

total_wall=0
total_cpu=0
timed() {  # label build-folder cmake-arguments...
  local label=$1 dir=$scratch/$2
  shift 2
  cmake -S . -B "$dir" -G Ninja "$@" >"$scratch/log" 2>&1 || { cat "$scratch/log"; exit 1; }
  if ! /usr/bin/time -f "%e %U %S" -o "$scratch/time" "${pin[@]}" \
    cmake --build "$dir" -j "$jobs" >"$scratch/log" 2>&1; then
    tail -n 30 "$scratch/log"
    exit 1
  fi
  local wall user sys
  read -r wall user sys <"$scratch/time"
  local cpu
  cpu=$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.1f", u + s }')
  printf '%-44s %7.1f s wall %7.1f s CPU  (-j %s)\n' "$label" "$wall" "$cpu" "$jobs"
  awk 'NR > 1 { printf "    %6.1f s  %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" |
    sort -rn | head -n 5
  total_wall=$(awk -v a="$total_wall" -v b="$wall" 'BEGIN { print a + b }')
  total_cpu=$(awk -v a="$total_cpu" -v b="$cpu" 'BEGIN { print a + b }')
  rm -rf "$dir"
}

if [ "${1:-}" = "--test-sh" ]; then
  timed "g++ RelWithDebInfo, tests, tools, benches" gcc \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_WERROR=ON
  CC=clang CXX=clang++ timed "clang RelWithDebInfo, tests" clang \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTB_WERROR=ON -DTB_BUILD_BENCH=OFF -DTB_BUILD_TOOLS=OFF
  printf '%-44s %7.1f s wall %7.1f s CPU\n' "both" "$total_wall" "$total_cpu"
else
  timed "Release, tests, tools, benches" release -DCMAKE_BUILD_TYPE=Release
fi
