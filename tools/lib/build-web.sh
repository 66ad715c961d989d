# SPDX-License-Identifier: MIT
# Sourced by the web scripts: builds the web preset and stages the page and package in
# build/web. With QUIET_BUILD=1 the build's progress is not shown.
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
if [ "${QUIET_BUILD:-0}" = 1 ]; then
  cmake --build --preset web -j "$(nproc)" >/dev/null
else
  cmake --build --preset web -j "$(nproc)"
fi
node web/tools/stage.mjs build/web
