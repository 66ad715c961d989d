#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds pcscreen with warnings as errors and runs every test: one line per step, the build's
# and the tests' output in build/logs/, and the tests' result (with the failed tests' names and
# the log to read when one fails).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh
mkdir -p build/logs

echo "building pcscreen and its tests (ci preset; log: build/logs/build-ci.log)"
if ! { cmake --preset ci && cmake --build --preset ci -j "$(nproc)"; } >build/logs/build-ci.log 2>&1; then
  echo "the build failed; see build/logs/build-ci.log" >&2
  grep -E "error|Error" build/logs/build-ci.log | head -n 20 >&2
  exit 1
fi

echo "running the tests (log: build/logs/tests-ci.log)"
status=0
ctest --preset ci -j "$(nproc)" >build/logs/tests-ci.log 2>&1 || status=$?
# ctest's summary: the share that passed, the tests that failed, the time taken.
sed -n '/tests passed/,$p' build/logs/tests-ci.log
if [ "$status" -ne 0 ]; then
  echo "some tests failed; their output is in build/logs/tests-ci.log" >&2
fi
exit "$status"
