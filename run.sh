#!/usr/bin/env bash
# Installs what is missing, builds the desktop host and runs its main job.
set -euo pipefail
cd "$(dirname "$0")"

bash scripts/setup.sh
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DLUMIVAR_BUILD_TESTS=OFF -DLUMIVAR_BUILD_BENCH=OFF >/dev/null
cmake --build build-release --target lumivar -j"$(nproc)"
# With no arguments the host plays the demo level to its end point (walk right, jumping over
# its gaps, one lightning bolt drawn on the way) and saves the result, with the peer game
# server on loopback answering the upload.
if [ $# -eq 0 ]; then
  set -- level --peer-server 1 1 1100 195 445 578 830 bolt:100
fi
exec ./build-release/app/lumivar "$@"
