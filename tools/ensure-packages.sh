#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes sure the Debian packages that building and testing pcscreen need are installed.
# As root it installs what is missing with apt-get; otherwise it names exactly what is missing.
set -euo pipefail

packages=(
  cmake g++ make
  libgtest-dev libgmock-dev libbenchmark-dev
  libpng-dev libcli11-dev pkg-config
  python3 console-setup-linux
  tmux procps libvterm-dev libncurses-dev libsdl2-dev
  clang libclang-rt-14-dev  # the fuzz preset: clang with libFuzzer and the sanitizers
  hyperfine  # docs/PERFORMANCE.md: the tool's start-up against an empty process
  xvfb
  emscripten nodejs npm chromium  # the web preset, its page and package, their tests
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "installing missing Debian packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "pcscreen needs these Debian packages, which are not installed: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
