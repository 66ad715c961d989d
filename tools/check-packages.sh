#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages as a porter meets them: builds them (tools/build-debs.sh, with lintian),
# installs the three into an empty scratch root with dpkg, and builds the C and C++ examples
# against that root alone, shared through pkg-config, static through pkg-config
# (pcscreen-static) and through find_package, then runs each headless against its golden
# screen; ldd shows which libpcscreen each one loads. The shared builds see no other package's
# pkg-config or CMake files, as on a machine without libpng's and SDL2's development files;
# the static ones use the host's, which libpcscreen-dev depends on.
#
#   tools/check-packages.sh [DEBS_DIR]     (default: build/debs; built there first)
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
debs=$(realpath -m "${1:-build/debs}")
tools/build-debs.sh "$debs"

work=$(mktemp -d "${TMPDIR:-/tmp}/pcscreen-packages.XXXXXX")
trap 'rm -rf "$work"' EXIT
source tools/lib/example-checks.sh

# An empty dpkg database in the scratch root: nothing but our three packages is installed
# there, so their dependencies on the system's libraries are forced over.
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if ! dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i \
     "$debs"/libpcscreen0.1_"$version"_*.deb "$debs"/libpcscreen-dev_"$version"_*.deb \
     "$debs"/pcscreen_"$version"_*.deb >"$work/dpkg.log" 2>&1; then
  cat "$work/dpkg.log" >&2
  echo "dpkg could not install the packages into the scratch root" >&2
  exit 1
fi
echo "installed the three packages into a scratch root"

multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
libdir=$root/usr/lib/$multiarch
for file in usr/bin/pcscreen usr/include/pcscreen/pcscreen.h usr/include/pcscreen/version.h \
            "usr/lib/$multiarch/libpcscreen.a" "usr/lib/$multiarch/libpcscreen.so" \
            "usr/lib/$multiarch/pkgconfig/pcscreen.pc" \
            "usr/lib/$multiarch/pkgconfig/pcscreen-static.pc" \
            "usr/lib/$multiarch/cmake/pcscreen/pcscreenConfig.cmake" \
            usr/share/man/man1/pcscreen.1.gz usr/share/bash-completion/completions/pcscreen \
            usr/share/doc/pcscreen/copyright usr/share/doc/libpcscreen-dev/examples/menu/menu.c; do
  [ -e "$root/$file" ] || fail "$file is not installed"
done
[ "$("$root/usr/bin/pcscreen" --version)" = "pcscreen ${version%-*}" ] \
  || fail "the installed pcscreen does not report version ${version%-*}"
man -l "$root/usr/share/man/man1/pcscreen.1.gz" >/dev/null 2>&1 || fail "pcscreen.1 does not render"

# pkg-config reads the root's files as the root's own (the sysroot), and only those; for the
# static library it also reads the host's, for libpng and SDL2.
mkdir -p "$work/bin"
host_pc_dirs=$(pkg-config --variable=pc_path pkg-config)
for kind in shared static; do
  dirs=$libdir/pkgconfig
  [ $kind = static ] && dirs=$dirs:$host_pc_dirs
  printf '#!/bin/sh\nPKG_CONFIG_SYSROOT_DIR=%s PKG_CONFIG_LIBDIR=%s exec pkg-config "$@"\n' \
    "$root" "$dirs" >"$work/bin/pkg-config-$kind"
  chmod +x "$work/bin/pkg-config-$kind"
done

# check_example EXAMPLE: builds EXAMPLE three ways against the scratch root and runs each.
check_example() {
  local example=$1 copy=$work/$1
  local binary
  binary=$(sed -n 's/^add_executable(\([a-z_]*\) .*/\1/p' "$source_dir/examples/$example/CMakeLists.txt")

  for kind in shared static; do
    rm -rf "$copy" && cp -r "$root/usr/share/doc/libpcscreen-dev/examples/$example" "$copy"
    local module=pcscreen
    [ $kind = static ] && module=pcscreen-static
    if ! make -s -C "$copy" PKG_CONFIG="$work/bin/pkg-config-$kind" PCSCREEN=$module \
         >"$work/$example-$kind.make" 2>&1; then
      fail "$example ($kind, pkg-config): the build failed"
      cat "$work/$example-$kind.make" >&2
      continue
    fi
    local loaded
    loaded=$(LD_LIBRARY_PATH=$libdir links_libpcscreen_from "$copy/$binary")
    if [ $kind = shared ] && [ "$loaded" != "$libdir/libpcscreen.so.0.1" ]; then
      fail "$example (shared): loads libpcscreen from '$loaded', not the scratch root"
    elif [ $kind = static ] && [ -n "$loaded" ]; then
      fail "$example (static): still loads $loaded"
    fi
    LD_LIBRARY_PATH=$libdir run_example "$example ($kind, pkg-config)" "$copy/$binary" \
      "$copy/check.keys" "$copy/expected.txt"
  done

  # find_package, from the root alone; the shared library must not look for PNG or SDL2.
  rm -rf "$copy" && cp -r "$root/usr/share/doc/libpcscreen-dev/examples/$example" "$copy"
  local build=$work/$example-cmake
  if ! cmake -S "$copy" -B "$build" -DCMAKE_PREFIX_PATH="$root/usr" \
       -DCMAKE_DISABLE_FIND_PACKAGE_PNG=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON \
       >"$work/$example.configure" 2>&1 || ! cmake --build "$build" >"$work/$example.build" 2>&1; then
    fail "$example (find_package): the build failed"
    cat "$work/$example.configure" "$work/$example.build" >&2 2>/dev/null || true
    return
  fi
  local found
  found=$(sed -n 's/^pcscreen_DIR:PATH=//p' "$build/CMakeCache.txt")
  [ "$found" = "$libdir/cmake/pcscreen" ] || fail "$example: find_package found pcscreen at '$found'"
  LD_LIBRARY_PATH=$libdir run_example "$example (find_package)" "$build/$binary" \
    "$copy/check.keys" "$copy/expected.txt"
}

check_example hello_c
check_example hello_cpp
check_example menu

# The static library through find_package, from C.
static_build=$work/hello-static-cmake
if cmake -S "$root/usr/share/doc/libpcscreen-dev/examples/hello_c" -B "$static_build" \
     -DCMAKE_PREFIX_PATH="$root/usr" -DHELLO_STATIC=ON >"$work/static.configure" 2>&1 \
   && cmake --build "$static_build" >"$work/static.build" 2>&1; then
  [ -z "$(LD_LIBRARY_PATH=$libdir links_libpcscreen_from "$static_build/hello")" ] \
    || fail "hello_c (static, find_package) still loads libpcscreen.so"
  run_example "hello_c (static, find_package)" "$static_build/hello" \
    "$root/usr/share/doc/libpcscreen-dev/examples/hello_c/check.keys" \
    "$root/usr/share/doc/libpcscreen-dev/examples/hello_c/expected.txt"
else
  fail "hello_c (static, find_package): the build failed"
  cat "$work/static.configure" "$work/static.build" >&2
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) of the Debian packages failed" >&2
  exit 1
fi
echo "the Debian packages install, and every example builds and runs against them alone"
