// SPDX-License-Identifier: MIT
#include <algorithm>

#include "display/detection.hpp"

namespace pcscreen::display {

// Counts the whole character cells that fit the graphics screen and takes the larger of the text
// and graphics counts in each direction: 480 pixel rows with 16-pixel cells give 30 rows, so
// beside 25 text rows `max_rows` becomes 30.
void compute_geometry(driver::DriverState& state) {
  DisplayState& display = state.display;
  const std::uint16_t cell_width = state.info.get(ScreenInfo::kGfxCellWidth);
  const std::uint16_t cell_height = state.info.get(ScreenInfo::kGfxCellHeight);
  // A zero cell size would divide by zero; the graphics counts then keep their earlier values.
  if (cell_width != 0 && cell_height != 0) {
    display.gfx_cols =
        static_cast<std::uint16_t>(state.info.get(ScreenInfo::kPixelWidth) / cell_width);
    display.gfx_rows =
        static_cast<std::uint16_t>(state.info.get(ScreenInfo::kPixelHeight) / cell_height);
  }
  // The images must hold whichever presentation is larger in each direction.
  display.max_cols = std::max(display.text_cols, display.gfx_cols);
  display.max_rows = std::max(display.text_rows, display.gfx_rows);
}

}  // namespace pcscreen::display
