# SPDX-License-Identifier: MIT
# Shared by tools/check-install.sh and tools/check-packages.sh (sourced, with $work set to a
# scratch folder): counting failures and running an example headless against its golden screen.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run_example NAME BINARY SCRIPT GOLDEN: the program run headless from the key script must
# succeed and leave exactly the screen of the golden text dump.
run_example() {
  local name=$1 binary=$2 script=$3 golden=$4
  local log=$work/${name//[^A-Za-z0-9_-]/_}
  if ! "$binary" --script "$script" --text "$log.txt" >"$log.out" 2>&1; then
    fail "$name: exited with an error: $(cat "$log.out")"
    return
  fi
  if diff -u "$golden" "$log.txt" >"$log.diff"; then
    echo "ok: $name"
  else
    fail "$name: the screen differs from the expected one:"
    cat "$log.diff" >&2
  fi
}

# links_libpcscreen_from BINARY: where the dynamic loader finds libpcscreen for it, if at all.
links_libpcscreen_from() {
  ldd "$1" | sed -n 's/^\s*libpcscreen[^ ]* => \([^ ]*\).*/\1/p'
}
