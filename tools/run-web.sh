#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web preset and serves the page on 127.0.0.1 until stopped (Ctrl+C). The page's
# URL is printed on a line of its own. Usage: tools/run-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."
port="${1:-0}"
export NODE_PATH=/usr/share/nodejs
# Emscripten builds its system libraries into its cache on first use: a user who cannot write
# Debian's keeps one of their own.
if [ ! -w /usr/share/emscripten/cache ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/emscripten"
fi
# ccache, where it is installed, serves a repeated build.
launchers=()
if command -v ccache >/dev/null; then
  launchers=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake --preset web "${launchers[@]}" >/dev/null
cmake --build --preset web -j "$(nproc)" >/dev/null
node web/tools/stage.mjs build/web
exec node web/tools/serve.mjs "$port"
