#!/usr/bin/env bash
# Builds everything with the default preset and runs every benchmark program under bench/.
# Usage: scripts/bench.sh [Google Benchmark options, e.g. --benchmark_filter=WorldTick]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
# llvmpipe spreads a frame over this many threads; pinned so that runs compare.
export LP_NUM_THREADS="${LP_NUM_THREADS:-4}"
for bench in build/default/bench/*Bench; do
  "$bench" "$@"
done
