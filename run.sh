#!/usr/bin/env bash
# Installs what is missing, builds the desktop host and runs the job the arguments name (none:
# the main job); "./run.sh help" lists every job with its arguments. LUMIVAR_JOBS sets how many
# compile jobs run at once (default: the machine's cores).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/quiet.sh

build_dir=build-release
jobs=${LUMIVAR_JOBS:-$(nproc)}
quiet_begin "$build_dir/build.log"
quiet_step setup bash scripts/setup.sh
quiet_step configure cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DLUMIVAR_BUILD_TESTS=OFF \
  -DLUMIVAR_BUILD_BENCH=OFF
quiet_step compile cmake --build "$build_dir" --target lumivar -j"$jobs"
quiet_end
# The jobs timed for a new player, whom the tutorial's tips stop at the start, play on a save of
# their own, made afresh each run and kept until the next for a look at what the level saved.
export LUMIVAR_NEW_PLAYER_HOME="$PWD/$build_dir/demo-player"
rm -rf "$LUMIVAR_NEW_PLAYER_HOME"
mkdir -p "$LUMIVAR_NEW_PLAYER_HOME"
exec "./$build_dir/app/lumivar" "$@"
