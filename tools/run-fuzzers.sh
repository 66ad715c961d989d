#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the fuzz preset and runs every libFuzzer target at the same time, each on a working
# copy of its committed corpus and reproducers, for SECONDS (default 60) with WORKERS processes
# each (default 1). Fails when any target finds anything; the input that broke it is written to
# build/fuzz/findings/TARGET/.
#
#   tools/run-fuzzers.sh [SECONDS] [WORKERS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
workers=${2:-1}
shift $(( $# < 2 ? $# : 2 ))

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${PCSCREEN_BUILD_JOBS:-6}" >/dev/null

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for dir in fuzz/corpus/*/; do targets+=("$(basename "$dir")"); done
fi

pids=()
for t in "${targets[@]}"; do
  work=$PWD/build/fuzz/corpus-work/$t
  findings=$PWD/build/fuzz/findings/$t
  mkdir -p "$work" "$findings"
  cp -n fuzz/corpus/"$t"/* "$work"/ 2>/dev/null || true
  cp -n fuzz/reproducers/"$t"/* "$work"/ 2>/dev/null || true
  args=(-max_total_time="$seconds" -timeout=20 -rss_limit_mb=3000 -max_len=1024
        -artifact_prefix="$findings"/ -print_final_stats=1)
  if [ "$workers" -gt 1 ]; then args+=(-jobs="$workers" -workers="$workers"); fi
  # Workers write their fuzz-N.log where they run: in the target's findings folder.
  (cd "$findings" && "$OLDPWD"/build/fuzz/fuzz/fuzz_"$t" "${args[@]}" "$work" >"../$t.log" 2>&1) &
  pids+=($!)
  echo "fuzzing $t for ${seconds} s with $workers worker(s): build/fuzz/findings/$t.log"
done

failed=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "fuzz target ${targets[$i]} found a fault: see build/fuzz/findings/${targets[$i]}.log" >&2
    grep -h -m3 "invariant broken\|VGA difference\|ERROR: \|runtime error" \
      "build/fuzz/findings/${targets[$i]}.log" >&2 || true
    failed=1
  else
    grep -h "stat::number_of_executed_units\|cov: " "build/fuzz/findings/${targets[$i]}.log" |
      tail -1 | sed "s/^/${targets[$i]}: /"
  fi
done
exit $failed
