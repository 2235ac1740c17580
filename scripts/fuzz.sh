#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset), replays every input kept in fuzz/regressions/, then
# fuzzes each target for SECONDS (60 by default), all at once, from the seeds in fuzz/corpus/
# and what earlier runs found (build/fuzz/corpus/). Usage: scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
targets=(server_packet client_packet content)
bin=build/fuzz/fuzz
# Bounded inputs keep a run's cost predictable; the packet decoders refuse a client's packet
# past 64 KiB, and content files are far smaller.
options=(-max_len=65536 -timeout=10 -close_fd_mask=3)

scripts/install-deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]/#/fuzz_}"

for target in "${targets[@]}"; do
  regressions=(fuzz/regressions/"$target"/*)
  [ -e "${regressions[0]}" ] || continue
  echo "Replaying ${#regressions[@]} regression inputs of $target"
  "$bin/fuzz_$target" "${options[@]}" "${regressions[@]}" >"build/fuzz/$target-regressions.log" 2>&1 || {
    cat "build/fuzz/$target-regressions.log"
    exit 1
  }
done

pids=()
for target in "${targets[@]}"; do
  mkdir -p "build/fuzz/corpus/$target" "build/fuzz/crashes/$target"
  dictionary=()
  [ -f "fuzz/$target.dict" ] && dictionary=(-dict="fuzz/$target.dict")
  "$bin/fuzz_$target" "${options[@]}" "${dictionary[@]}" -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="build/fuzz/crashes/$target/" "build/fuzz/corpus/$target" "fuzz/corpus/$target" \
    >"build/fuzz/$target.log" 2>&1 &
  pids+=($!)
done
failed=0
for index in "${!targets[@]}"; do
  target="${targets[$index]}"
  if wait "${pids[$index]}"; then
    echo "$target: $(grep -m1 stat::number_of_executed_units "build/fuzz/$target.log" | awk '{print $2}') inputs, no crash"
  else
    failed=1
    tail -n 60 "build/fuzz/$target.log"
    echo "$target crashed: keep the input from build/fuzz/crashes/$target/ in fuzz/regressions/$target/"
  fi
done
exit "$failed"
