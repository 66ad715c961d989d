#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs pcscreen into a temporary prefix, then builds each example outside the tree against
# that prefix alone, through find_package(pcscreen) and through pkg-config, runs it headless
# from its key script (examples/*/check.keys) and compares the text dump of the screen it left
# with the golden one (examples/*/expected.txt); then runs the examples live inside tmux. The
# shared library is also used as on a machine without libpng's and SDL2's development files:
# pkg-config sees the prefix's files only, and CMake may not find PNG or SDL2. The static
# library is linked through pcscreen-static.pc and find_package, and ldd shows it is not the
# shared one. (tools/check-packages.sh does the same with the Debian packages.)
#
#   tools/check-install.sh [BUILD_DIR]     (default: build/ci, configured and built if needed)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
build_dir=${1:-build/ci}

if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  cmake --preset ci >/dev/null
fi
cmake --build "$build_dir" -j "${PCSCREEN_JOBS:-$(nproc)}" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/pcscreen-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
echo "installed into $prefix"

source tools/lib/example-checks.sh

# What must be installed.
for file in bin/pcscreen include/pcscreen/pcscreen.h include/pcscreen/pcscreen.hpp \
            include/pcscreen/version.h lib/libpcscreen.a lib/pkgconfig/pcscreen.pc \
            lib/pkgconfig/pcscreen-static.pc share/man/man1/pcscreen.1 \
            share/bash-completion/completions/pcscreen share/doc/pcscreen/LICENSE \
            lib/cmake/pcscreen/pcscreenConfig.cmake lib/cmake/pcscreen/pcscreenConfigVersion.cmake \
            share/doc/pcscreen/README.md share/doc/pcscreen/PORTING.md share/doc/pcscreen/API.md \
            share/doc/pcscreen/examples/menu/menu.c; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done
soname=$(readelf -d "$prefix/lib/libpcscreen.so" | sed -n 's/.*SONAME.*\[\(.*\)\].*/\1/p')
[ -n "$soname" ] && [ -e "$prefix/lib/$soname" ] || fail "the shared library's soname ($soname) is not installed"
"$prefix/bin/pcscreen" --help >/dev/null || fail "the installed pcscreen tool does not run"

# check_example EXAMPLE: one example, copied out of the tree, through both build systems, run
# from its check.keys against its expected.txt.
check_example() {
  local example=$1
  local copy=$work/src-$example
  cp -r "$source_dir/examples/$example" "$copy"
  local binary_name
  binary_name=$(sed -n 's/^add_executable(\([a-z_]*\) .*/\1/p' "$copy/CMakeLists.txt")

  # find_package, with the temporary prefix as the only place pcscreen can come from, and
  # neither PNG nor SDL2 to be found: the shared library needs neither.
  local build=$work/build-$example
  if ! cmake -S "$copy" -B "$build" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=Release \
       -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON \
       >"$work/$example.configure" 2>&1; then
    fail "$example: configure failed"
    cat "$work/$example.configure"
    return
  fi
  local found
  found=$(sed -n 's/^pcscreen_DIR:PATH=//p' "$build/CMakeCache.txt")
  [ "$found" = "$prefix/lib/cmake/pcscreen" ] || fail "$example: pcscreen found at '$found'"
  if ! cmake --build "$build" >"$work/$example.build" 2>&1; then
    fail "$example: build failed"
    cat "$work/$example.build"
    return
  fi
  run_example "$example (find_package)" "$build/$binary_name" "$copy/check.keys" "$copy/expected.txt"

  # pkg-config alone, through the example's Makefile, with no .pc file but the prefix's:
  # pcscreen.pc asks for nothing else.
  local libdir
  libdir=$(PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig pkg-config --variable=libdir pcscreen)
  [ "$(realpath "$libdir")" = "$(realpath "$prefix/lib")" ] \
    || fail "$example: pkg-config finds pcscreen in '$libdir'"
  if ! PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig make -s -C "$copy" >"$work/$example.make" 2>&1; then
    fail "$example: make with pkg-config failed"
    cat "$work/$example.make"
    return
  fi
  [ "$(links_libpcscreen_from "$copy/$binary_name")" = "$prefix/lib/libpcscreen.so.0.1" ] \
    || fail "$example (pkg-config): does not load the prefix's libpcscreen.so"
  run_example "$example (pkg-config)" "$copy/$binary_name" "$copy/check.keys" "$copy/expected.txt"

  # The static library through pcscreen-static.pc, which also needs libpng's and SDL2's.
  make -s -C "$copy" clean >/dev/null
  if ! PKG_CONFIG_PATH=$prefix/lib/pkgconfig make -s -C "$copy" PCSCREEN=pcscreen-static \
       >"$work/$example.make-static" 2>&1; then
    fail "$example: make with pkg-config, static, failed"
    cat "$work/$example.make-static"
    return
  fi
  [ -z "$(links_libpcscreen_from "$copy/$binary_name")" ] \
    || fail "$example (pkg-config, static): still loads libpcscreen.so"
  run_example "$example (pkg-config, static)" "$copy/$binary_name" "$copy/check.keys" \
    "$copy/expected.txt"
}

check_example hello_c
check_example hello_cpp
check_example menu

# The static library, from a C program.
static_build=$work/build-hello-static
if cmake -S "$work/src-hello_c" -B "$static_build" -DCMAKE_PREFIX_PATH="$prefix" \
     -DHELLO_STATIC=ON >"$work/static.configure" 2>&1 \
   && cmake --build "$static_build" >"$work/static.build" 2>&1; then
  [ -z "$(links_libpcscreen_from "$static_build/hello")" ] \
    || fail "hello (static) still loads libpcscreen.so"
  run_example "hello_c (static)" "$static_build/hello" "$work/src-hello_c/check.keys" \
    "$work/src-hello_c/expected.txt"
else
  fail "hello_c against the static library did not build"
  cat "$work/static.configure" "$work/static.build"
fi

# Live in a terminal: the installed examples inside tmux, as a user meets them. The pane must
# show what the program draws, the keys sent to it must reach it, and it must exit cleanly.
pane_shows() { # SESSION TEXT: waits up to 10 s for TEXT to appear in the pane
  for _ in $(seq 100); do
    tmux capture-pane -p -t "$1" 2>/dev/null | grep -qF -- "$2" && return 0
    sleep 0.1
  done
  return 1
}
live() { # NAME BINARY then pairs of TEXT-TO-WAIT-FOR KEY-TO-SEND
  local name=$1 binary=$2
  shift 2
  local session=pcscreen-check-$$-$name status=$work/$name.live-status
  tmux new-session -d -s "$session" -x 100 -y 30 "$binary; echo \$? > $status"
  while [ $# -ge 2 ]; do
    if ! pane_shows "$session" "$1"; then
      fail "$name live: the pane never showed '$1'"
      tmux capture-pane -p -t "$session" >&2 || true
      tmux kill-session -t "$session" 2>/dev/null || true
      return
    fi
    tmux send-keys -t "$session" "$2"
    shift 2
  done
  for _ in $(seq 100); do [ -s "$status" ] && break; sleep 0.1; done
  tmux kill-session -t "$session" 2>/dev/null || true
  if [ "$(cat "$status" 2>/dev/null)" = "0" ]; then
    echo "ok: $name live in tmux"
  else
    fail "$name live: did not exit with 0 (status '$(cat "$status" 2>/dev/null)')"
  fi
}
if command -v tmux >/dev/null; then
  live hello_c "$work/build-hello_c/hello" "Hello from pcscreen! Press any key." Enter
  live hello_cpp "$work/build-hello_cpp/hello" "Hello from pcscreen in C++! Press any key." F5
  live menu "$work/build-menu/menu" "Up/Down choose" Down "Open file" Enter "Open file: done." Enter \
    "You chose: Open file" Escape
else
  echo "tmux is not installed: the live runs are not checked"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the installed package failed" >&2
  exit 1
fi
echo "the installed package builds and runs every example"
