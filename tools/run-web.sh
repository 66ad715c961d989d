#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web preset and serves the page on 127.0.0.1 until stopped (Ctrl+C). The page's
# URL is printed on a line of its own. Usage: tools/run-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-0}"
QUIET_BUILD=1 source tools/lib/build-web.sh
exec node web/tools/serve.mjs "$port"
