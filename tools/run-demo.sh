#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first thing to run on a fresh clone: installs the Debian packages that are missing (as
# root; otherwise it names them), builds the release preset and runs `pcscreen demo`, one line
# per step with apt's and the build's output in build/logs/; `pcscreen demo`
# starts the driver on an emulated VGA, draws an application screen, prints it and writes it
# to demo.png in the current directory. Arguments go to the demo, for example
#   tools/run-demo.sh --adapter mda --png mda.png
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/ensure-packages.sh"
# The build's output goes to a log, named (with its last lines) if the build fails.
mkdir -p "$root/build/logs"
log=$root/build/logs/build-release.log
echo "building pcscreen (release preset; log: build/logs/build-release.log)"
if ! (
  cd "$root"
  cmake --preset release && cmake --build --preset release --target pcscreen -j "$(nproc)"
) >"$log" 2>&1; then
  echo "the build failed; see $log" >&2
  tail -n 20 "$log" >&2
  exit 1
fi
exec "$root/build/release/src/pcscreen" demo "$@"
