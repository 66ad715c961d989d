// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// The graphics presentation's writer: paints each cell of the rectangle of `shadow` as its glyph
// in the cell's colours (foreground the low nibble of the attribute, background the high one),
// 8 pixels by `cell_lines` lines. Cells of attribute 00h are transparent: the pixels under
// them stay. A width or height that is not positive draws nothing, and the rectangle is kept
// to the graphics screen.
void graphics_writer(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                     std::uint16_t width, std::uint16_t height);

}  // namespace pcscreen::graphics
