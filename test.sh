#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With LUMIVAR_SANITIZE=1 the build and the run use AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own. LUMIVAR_JOBS sets how many compile
# and test jobs run at once (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/quiet.sh

build_dir=build
options=()
if [ "${LUMIVAR_SANITIZE:-0}" = "1" ]; then
  build_dir=build-asan
  options+=(-DLUMIVAR_SANITIZE=ON -DLUMIVAR_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi

jobs=${LUMIVAR_JOBS:-$(nproc)}
quiet_begin "$build_dir/build.log"
quiet_step setup bash scripts/setup.sh
quiet_step configure cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug "${options[@]}"
quiet_step compile cmake --build "$build_dir" -j"$jobs"
quiet_end

# Every test case is its own CTest test; the log keeps each one's lines, the screen shows the
# summary, and on a failure the output of the failed cases only.
test_log="$build_dir/test.log"
if ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" --timeout 300 >"$test_log" 2>&1; then
  grep -E "tests passed|Total Test time" "$test_log"
else
  grep -vE "^ *Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* Passed|^Test project |^Internal ctest changing" "$test_log" >&2
  printf 'full log: %s\n' "$test_log" >&2
  exit 1
fi
