// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::windows {

// Registers the window in the plan and returns the size of its record.
std::uint16_t measure_window(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                             std::uint16_t width, std::uint16_t height, std::uint16_t planes);
// Fills the host's block from the plan; a window with planes joins the chain where graphics
// can be had.
void open_window(driver::DriverState& state, FarPtr record, std::uint16_t attribute);
// Exchanges the window with the screen under it (cells, and pixels where they are saved).
void swap_window(driver::DriverState& state, FarPtr record);
// Gives the window's handles back and takes it off the chain.
void close_window(driver::DriverState& state, FarPtr record);
// Draws a pixel buffer into the interior of the current graphics window.
void draw_image(driver::DriverState& state, std::uint16_t col_offset, std::uint16_t row_offset,
                std::uint16_t stride, std::uint16_t row_limit, FarPtr pixels);

}  // namespace pcscreen::windows
