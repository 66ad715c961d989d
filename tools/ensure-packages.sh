#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure the Debian packages that building and testing pcscreen need are installed.
# As root it installs what is missing with apt-get, with its output in build/logs/apt.log;
# otherwise it names exactly what is missing.
set -euo pipefail

packages=(
  cmake g++ make
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev zlib1g-dev libcli11-dev pkg-config
  python3 console-setup-linux
  tmux procps libvterm-dev libncurses-dev libsdl2-dev
  clang libclang-rt-14-dev  # the fuzz preset: clang with libFuzzer and the sanitizers
  hyperfine  # docs/PERFORMANCE.md: the tool's start-up against an empty process
  xvfb
  help2man man-db  # the manual pages, made from --help at build time, and their test
  debhelper dpkg-dev fakeroot lintian  # tools/build-debs.sh: the Debian packages
  emscripten nodejs npm chromium  # the web preset, its page and package, their tests
)

# npm is also part of NodeSource's nodejs package, which conflicts with Debian's npm: where the
# command is there, the package is not asked for.
command_suffices=(npm)

missing=()
for p in "${packages[@]}"; do
  if [[ " ${command_suffices[*]} " == *" $p "* ]] && command -v "$p" >/dev/null; then
    continue
  fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  # apt's and dpkg's progress goes to a log, named if a step fails; one line says what happens.
  log_dir=$(cd "$(dirname "$0")/.." && pwd)/build/logs
  mkdir -p "$log_dir"
  log=$log_dir/apt.log
  noun=packages
  [ ${#missing[@]} -eq 1 ] && noun=package
  echo "installing ${#missing[@]} Debian $noun (log: build/logs/apt.log)"
  export DEBIAN_FRONTEND=noninteractive
  {
    echo "== $(date -u) apt-get install ${missing[*]}"
    # Another apt run may hold the lock for a while: wait for it rather than fail.
    apt-get -o DPkg::Lock::Timeout=300 update &&
      apt-get -o DPkg::Lock::Timeout=300 install -y --no-install-recommends "${missing[@]}"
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
