#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure the Debian packages that building and testing pcscreen need are installed.
# As root it installs what is missing with apt-get, with its output in build/logs/apt.log;
# otherwise, or with --check, it names exactly what is missing.
set -euo pipefail

packages=(
  cmake g++ make
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libcli11-dev pkg-config zlib1g-dev
  python3 console-setup-linux
  tmux procps libvterm-dev libncurses-dev libsdl2-dev
  clang libclang-rt-14-dev  # the fuzz preset: clang with libFuzzer and the sanitizers
  hyperfine  # docs/PERFORMANCE.md: the tool's start-up against an empty process
  xvfb
  help2man man-db  # the manual pages, made from --help at build time, and their test
  debhelper dpkg-dev fakeroot lintian  # tools/build-debs.sh: the Debian packages
  emscripten nodejs npm chromium  # the web preset, its page and package, their tests
)

# A package is present when it is installed or an installed package provides it: a nodejs
# that carries its own npm conflicts with Debian's npm, so apt must not be asked for that.
present=$(dpkg-query -W -f='${db:Status-Abbrev}|${Package}|${Provides}\n' 2>/dev/null |
  awk -F'|' '$1 ~ /^ii/ {
    print $2
    n = split($3, provided, ",")
    for (i = 1; i <= n; i++) { sub(/^ +/, "", provided[i]); sub(/ .*/, "", provided[i]); print provided[i] }
  }')
missing=()
for p in "${packages[@]}"; do
  if ! grep -qxF "$p" <<<"$present"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

# --check only names what is missing, as for a user who is not root.
if [ "$(id -u)" -eq 0 ] && [ "${1:-}" != "--check" ]; then
  # apt's and dpkg's progress goes to a log, named if a step fails; one line says what happens.
  log_dir=$(cd "$(dirname "$0")/.." && pwd)/build/logs
  mkdir -p "$log_dir"
  log=$log_dir/apt.log
  echo "installing ${#missing[@]} Debian packages (log: build/logs/apt.log)"
  export DEBIAN_FRONTEND=noninteractive
  {
    echo "== $(date -u) apt-get install ${missing[*]}"
    apt-get update && apt-get install -y --no-install-recommends "${missing[@]}"
  } >>"$log" 2>&1 || {
    echo "installing the Debian packages failed; see $log" >&2
    tail -n 15 "$log" >&2
    exit 1
  }
else
  echo "pcscreen needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
