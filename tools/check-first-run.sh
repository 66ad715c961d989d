#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A new user's first run: clones the repository's HEAD into a scratch folder and runs the
# README's tools/run-demo.sh there. It must succeed, print at most 10 lines before the demo's
# screen, and build with no compiler warning (the build log is searched).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d "${TMPDIR:-/tmp}/pcscreen-first-run.XXXXXX")
trap 'rm -rf "$work"' EXIT
git clone -q --no-hardlinks . "$work/pcscreen"

# ccache, where it is installed, serves the clone's build as it serves others.
if command -v ccache >/dev/null; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR=$work/pcscreen
fi
if ! (cd "$work" && pcscreen/tools/run-demo.sh --no-png --text) >"$work/out.txt" 2>&1; then
  cat "$work/out.txt" >&2
  echo "FAIL: tools/run-demo.sh did not succeed on a fresh clone" >&2
  exit 1
fi
failures=0
# The demo's screen starts with its menu bar; everything before it is the script's own.
before=$(sed -n '/^ File  Edit/q;p' "$work/out.txt" | wc -l)
if [ "$before" -gt 10 ]; then
  echo "FAIL: $before lines before the demo (at most 10):" >&2
  sed -n '/^ File  Edit/q;p' "$work/out.txt" >&2
  failures=$((failures + 1))
fi
if ! grep -q "^ File  Edit" "$work/out.txt"; then
  echo "FAIL: the demo's screen was not printed" >&2
  failures=$((failures + 1))
fi
warnings=$(grep -c "warning:" "$work/pcscreen/build/logs/build-release.log" || true)
if [ "$warnings" -ne 0 ]; then
  echo "FAIL: the release build printed $warnings compiler warnings:" >&2
  grep "warning:" "$work/pcscreen/build/logs/build-release.log" | head -n 20 >&2
  failures=$((failures + 1))
fi
[ "$failures" -eq 0 ] || exit 1
echo "the first run printed $before lines before the demo, and its build no warning"
