// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::display {

// Geometry and display facts kept by the driver outside ScreenInfo.
struct DisplayState {
  std::uint16_t text_cols = 80;
  std::uint16_t text_rows = 25;
  std::uint16_t gfx_cols = 0;  // text cells that fit the graphics mode; 0 without graphics
  std::uint16_t gfx_rows = 0;
  std::uint16_t max_cols = 0;  // the screen images are max_rows x max_cols cells
  std::uint16_t max_rows = 0;
  std::uint16_t grey_flag = 0;  // a monochrome display on EGA, VGA or MCGA hardware
};

}  // namespace pcscreen::display
