// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::fuzz {

// What a call's work may depend on: the sizes of the screen images and of the display.
struct ScreenSize {
  std::uint32_t image_cells = 0;  // max_cols x max_rows of the shadow and mirror images
  std::uint32_t text_cells = 0;   // columns x rows of the text display
  std::uint32_t cell_lines = 0;   // pixel lines of a graphics cell (0 without graphics tables)
};

// The most door operations one call of `code` may take on a screen of `size`, whatever its
// arguments, with timer ticks at their normal rate. docs/RELIABILITY.md explains each term.
std::uint64_t call_budget(std::int16_t code, const ScreenSize& size);

// The same under a tick storm (a timer tick at every door operation): every operation of the
// call may be followed by one run of the blink handler.
std::uint64_t storm_call_budget(std::int16_t code, const ScreenSize& size);

}  // namespace pcscreen::fuzz
