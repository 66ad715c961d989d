#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# One example program, built in the tree against the shared library:
#   example_check.sh headless BINARY EXAMPLE_DIR
#       runs it from EXAMPLE_DIR/check.keys and compares the screen it leaves with
#       EXAMPLE_DIR/expected.txt;
#   example_check.sh live BINARY TEXT KEY [TEXT KEY]...
#       runs it inside tmux, waits for each TEXT in the pane and sends each KEY, and expects
#       exit status 0.
set -euo pipefail
mode=$1 binary=$2
shift 2
work=$(mktemp -d "${TMPDIR:-/tmp}/pcscreen-example.XXXXXX")
trap 'rm -rf "$work"' EXIT

if [ "$mode" = headless ]; then
  "$binary" --script "$1/check.keys" --text "$work/screen.txt"
  diff -u "$1/expected.txt" "$work/screen.txt"
  exit 0
fi

session=pcscreen-example-$$
tmux new-session -d -s "$session" -x 100 -y 30 "$binary; echo \$? > $work/status"
trap 'tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"' EXIT
while [ $# -ge 2 ]; do
  shown=0
  for _ in $(seq 100); do
    if tmux capture-pane -p -t "$session" 2>/dev/null | grep -qF -- "$1"; then shown=1; break; fi
    sleep 0.1
  done
  if [ "$shown" -eq 0 ]; then
    echo "the pane never showed '$1':" >&2
    tmux capture-pane -p -t "$session" >&2 || true
    exit 1
  fi
  tmux send-keys -t "$session" "$2"
  shift 2
done
for _ in $(seq 100); do [ -s "$work/status" ] && break; sleep 0.1; done
status=$(cat "$work/status" 2>/dev/null || echo none)
[ "$status" = 0 ] || { echo "exit status $status, expected 0" >&2; exit 1; }
