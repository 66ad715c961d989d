#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first thing to run on a fresh clone: installs the Debian packages that are missing (as
# root; otherwise it names them), builds the release preset and runs `pcscreen demo`, which
# starts the driver on an emulated VGA, draws an application screen, prints it and writes it
# to demo.png in the current directory. Arguments go to the demo, for example
#   tools/run-demo.sh --adapter mda --png mda.png
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/tools/ensure-packages.sh"
echo "building pcscreen (release preset)..." >&2
(
  cd "$root"
  cmake --preset release >/dev/null
  cmake --build --preset release --target pcscreen -j "$(nproc)" >/dev/null
)
exec "$root/build/release/src/pcscreen" demo "$@"
