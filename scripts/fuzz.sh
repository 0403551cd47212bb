#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default
# 600), two at a time. Findings land in build-fuzz/findings/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]   targets: line_reader header translate run adif
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib.sh
need_packages cmake ninja-build clang libclang-rt-14-dev hamradio-files
seconds=${1:-600}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELMORA_FUZZ=ON -DVELMORA_BUILD_UI=OFF -DVELMORA_BUILD_TESTS=OFF
cmake --build build-fuzz

run_target() {
  local name=$1 work=build-fuzz/corpus/$1 findings=build-fuzz/findings/$1
  mkdir -p "$work" "$findings"
  build-fuzz/fuzz/fuzz_"$name" "$work" "fuzz/corpus/$name" -max_total_time="$seconds" \
    -max_len=8192 -timeout=10 -rss_limit_mb=2048 -artifact_prefix="$findings/" -print_final_stats=1 \
    >"build-fuzz/$name.log" 2>&1
  local status=$?
  echo "$name: exit $status, $(grep -E '^stat::number_of_executed_units' "build-fuzz/$name.log" | awk '{print $2}') executions"
  return $status
}

failed=0
targets=(line_reader header translate run adif)
[ $# -gt 1 ] && targets=("${@:2}")
for ((i = 0; i < ${#targets[@]}; i += 2)); do
  pids=()
  for name in "${targets[@]:i:2}"; do
    run_target "$name" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
done
exit $failed
