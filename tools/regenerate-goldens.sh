#!/usr/bin/env bash
# Writes the golden PNGs that tests/frontend/golden_png_test.cpp compares the renderer with,
# from the test cards of the pcscreen tool as it is built now.
#
# Run it by hand, only after a deliberate change to what the screen looks like (the renderer,
# the fonts, the video BIOS's palette), then look at every new image before committing it:
# the test passes against whatever this script writes. No test runs this script.
#
#   tools/regenerate-goldens.sh            # builds the release preset in build/release
#   BUILD_DIR=/some/dir tools/regenerate-goldens.sh
#
# The cases must stay those of the GoldenPng test: name, adapter, rows, text or mode 12h card.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${BUILD_DIR:-$root/build/release}"
golden="$root/tests/frontend/golden"

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target pcscreen -j"$(nproc)" >/dev/null
tool="$build/src/pcscreen"

mkdir -p "$golden"
card() {
  local name="$1"
  shift
  "$tool" testcard "$@" --text --png "$golden/$name.png" >/dev/null 2>&1
}
card mono_text --adapter mda
card colour_text --adapter vga
card rows50 --adapter vga --rows 50
card mode12h --adapter vga --graphics
card cga_text --adapter cga
card ega_text --adapter ega
card ega_43_rows --adapter ega --rows 43
card ega_mono_text --adapter ega-mono
card ega_cga_monitor_text --adapter ega-cga
card hercules_text --adapter hercules
card mcga_text --adapter mcga
card vga_mono_text --adapter vga-mono
card vga_28_rows --adapter vga --rows 28

# The demo's screens (tests/frontend/demo_golden_test.cpp).
demo() {
  local name="$1"
  shift
  "$tool" demo "$@" --png "$golden/demo_$name.png" >/dev/null 2>&1
}
demo vga
demo mda --adapter mda
demo cga_bw --adapter cga --options P
demo ega_43_rows --adapter ega --rows 43
demo graphics --options G

# The editor's screens after the key scripts beside them (the cases of tests/apps/edit/
# golden_test.cpp), and the README's picture of it.
edit_golden="$root/tests/apps/edit/golden"
(
  cd "$edit_golden"
  "$tool" edit sample.txt --script menu.keys --png edit_menu.png >/dev/null 2>&1
  "$tool" edit sample.txt --options G --script picture.keys --png edit_graphics.png >/dev/null 2>&1
  "$tool" edit sample.txt --script find.keys --png "$root/docs/edit.png" >/dev/null 2>&1
)
# The screens of tests/apps/edit/golden_screens_test.cpp: each script on long.txt, its text
# and colours as 24-bit ANSI text, or the picture of the graphics view.
(
  cd "$edit_golden/screens"
  for name in file_menu_by_key edit_menu_by_mouse search_menu_by_f10 view_menu_rows about_box \
    help_screen palette_dialog palette_edges go_to_line_dialog find_at_line_end find_across_line_end \
    selection_scrolled selection_sideways black_and_white rows_50; do
    COLORTERM=truecolor NO_COLOR='' "$tool" edit long.txt --script "$name.keys" --ansi - \
      >"$name.ansi" 2>/dev/null
  done
  "$tool" edit long.txt --options G --script graphics_selection.keys \
    --png graphics_selection.png >/dev/null 2>&1
)
ls -l "$edit_golden"/*.png "$edit_golden"/screens/*.png "$edit_golden"/screens/*.ansi \
  "$root/docs/edit.png"

echo "rewrote the golden PNGs in ${golden#"$root"/}; review them before committing:"
ls -l "$golden"
