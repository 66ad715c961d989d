#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages libpcscreen0.1, libpcscreen-dev and pcscreen with debhelper from
# packaging/debian, and checks them with lintian (every error and warning fails, unless
# packaging/debian/*.lintian-overrides gives it a reason). The packages land in OUT_DIR.
#
#   tools/build-debs.sh [OUT_DIR]      (default: build/debs)
#
# The sources are copied (git's files, as they are in the work tree) to OUT_DIR/src, always the
# same folder, so ccache serves a repeated build; the build's output goes to OUT_DIR/build.log
# and lintian's to OUT_DIR/lintian.log, which are named if a step fails.
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$(pwd)
out=$(realpath -m "${1:-build/debs}")
mkdir -p "$out"

failed() { # STEP LOG
  echo "$1 failed; see $2" >&2
  tail -n 20 "$2" >&2
  exit 1
}

# The package's upstream version must be the project's.
cmake_version=$(sed -n 's/^project(pcscreen VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb_version=$(dpkg-parsechangelog -l packaging/debian/changelog -S Version)
if [ "${deb_version%-*}" != "$cmake_version" ]; then
  echo "packaging/debian/changelog is at $deb_version, the project at $cmake_version" >&2
  exit 1
fi

tree=$out/src/pcscreen-$cmake_version
rm -rf "$out/src" "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
mkdir -p "$tree"
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' file; do
  [ -e "$file" ] && printf '%s\0' "$file"
done | tar --null -T - -cf - | tar -xf - -C "$tree"
rm -rf "$tree/packaging"
cp -r packaging/debian "$tree/debian"

echo "building the Debian packages (log: $out/build.log)"
(
  cd "$tree"
  export DEB_BUILD_OPTIONS="parallel=${PCSCREEN_JOBS:-$(nproc)} nocheck"
  export CCACHE_BASEDIR=$tree
  dpkg-buildpackage -b -us -uc
) >"$out/build.log" 2>&1 || failed "dpkg-buildpackage" "$out/build.log"
mv "$out"/src/*.deb "$out"/src/*.changes "$out"/src/*.buildinfo "$out"/ 2>/dev/null || true
mv "$out"/src/*.ddeb "$out"/ 2>/dev/null || true

debs=()
for package in libpcscreen0.1 libpcscreen-dev pcscreen; do
  deb=$(ls "$out/${package}_${deb_version}_"*.deb)
  debs+=("$deb")
done
lintian --fail-on error,warning --display-info --info "${debs[@]}" >"$out/lintian.log" 2>&1 \
  || failed "lintian" "$out/lintian.log"
# Lintian's advice against running as root concerns unpacking untrusted packages; ours are not.
sed -i '/running with root privileges is not recommended/d' "$out/lintian.log"
for deb in "${debs[@]}"; do echo "  $(basename "$deb")"; done
if [ -s "$out/lintian.log" ]; then
  echo "lintian: no errors or warnings; its notes are in $out/lintian.log"
else
  echo "lintian: nothing to report"
fi
