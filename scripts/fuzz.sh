#!/usr/bin/env bash
# Builds the libFuzzer targets in fuzz/ with clang and runs each for a fixed time over its
# seed corpus. Not part of ./test.sh.
#   scripts/fuzz.sh               every target, 60 s each
#   scripts/fuzz.sh 300           every target, 300 s each
#   scripts/fuzz.sh 30 fuzz_aes_decrypt fuzz_feed_xml
# TB_JOBS sets the build's parallel jobs (all cores by default).
# Each target works in build-fuzz/corpus/<target>/, which starts as a copy of the committed
# seeds in fuzz/corpus/<target>/ and keeps what the fuzzer finds; a crashing input is saved under
# build-fuzz/artifacts/<target>/ and the script exits non-zero once every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh

seconds=${1:-60}
shift || true
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTB_FUZZ=ON \
  -DTB_BUILD_TESTS=OFF -DTB_BUILD_BENCH=OFF -DTB_BUILD_TOOLS=OFF >/dev/null
cmake --build "$build" --target tb_fuzz -j "${TB_JOBS:-$(nproc)}"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
summary=()
failed=0
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  artifacts="$build/artifacts/$t/"
  log="$build/logs/$t.log"
  mkdir -p "$work" "$artifacts" "$(dirname "$log")"
  # The fuzzer is given only its working copy, so nothing it writes can reach the seeds.
  for seed in "fuzz/corpus/$t"/*; do
    [ -e "$work/$(basename "$seed")" ] || cp "$seed" "$work/"
  done
  dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  echo "fuzz: $t for ${seconds}s"
  status=ok
  if ! "$build/$t" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$artifacts" "${dict[@]}" "$work" >"$log" 2>&1; then
    status="FAILED (see $log and $artifacts)"
    failed=1
  fi
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  rate=$(grep -o 'stat::average_exec_per_sec: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  summary+=("$(printf '%-22s %12s execs %8s/s  cov %6s  %s' "$t" "${execs:-?}" "${rate:-?}" \
    "${cov:-?}" "$status")")
done

echo
printf '%s\n' "${summary[@]}"
exit $failed
