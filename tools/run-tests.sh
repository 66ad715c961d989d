#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds pcscreen with warnings as errors and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/ensure-packages.sh
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"
