#!/usr/bin/env bash
# Builds everything with the default preset and runs every benchmark program under bench/.
# Usage: scripts/bench.sh [Google Benchmark options, e.g. --benchmark_filter=WorldTick]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"
for bench in build/default/bench/*Bench; do
  "$bench" "$@"
done
