#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# With LUMIVAR_SANITIZE=1 the build and the run use AddressSanitizer and
# UndefinedBehaviorSanitizer, in a build folder of their own.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh

build_dir=build
options=()
if [ "${LUMIVAR_SANITIZE:-0}" = "1" ]; then
  build_dir=build-asan
  options+=(-DLUMIVAR_SANITIZE=ON -DLUMIVAR_BUILD_BENCH=OFF)
  export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=0
  export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
fi

jobs=$(nproc)
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug "${options[@]}" >/dev/null
cmake --build "$build_dir" -j"$jobs"
ctest --test-dir "$build_dir" --output-on-failure -j"$jobs" --timeout 300
