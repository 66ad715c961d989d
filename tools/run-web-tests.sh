#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the web preset, then runs the npm package's tests: under Node (compared with the
# native tool of the ci preset, which must be built) and the page in Debian's chromium through
# puppeteer-core. Packs the package's tarball into build/web. Usage: tools/run-web-tests.sh
set -euo pipefail
cd "$(dirname "$0")/.."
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
cmake --build --preset web -j "$(nproc)"
node web/tools/stage.mjs build/web
cd web
npm ci --no-audit --no-fund
node --test test/node/ test/browser/
npm pack --pack-destination ../build/web
