// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::display {

// Classifies the display from the video BIOS and reads the text geometry: sets the ScreenInfo
// type, text_cols, text_rows and, for the monochrome VGA and MCGA displays, grey_flag. Reads
// the video mode found at start-up (life.entry_mode).
void detect_display(driver::DriverState& state);

// True when bit 7 of port 3BAh (vertical sync on a Hercules card) changes within about five
// timer ticks.
bool hercules_probe(driver::DriverState& state);

// Option P: the black-and-white variant of the colour types that have one.
void apply_bw_option(driver::DriverState& state);

// The text mode and text video buffer of a display type.
std::uint16_t text_mode_for(std::uint16_t type);
FarPtr text_buffer_for(std::uint16_t type);

// desired_mode and video_buffer from the ScreenInfo type; grey_flag on for the monochrome
// EGA and VGA displays.
void choose_mode_and_buffer(driver::DriverState& state);

// gfx_cols/gfx_rows from the graphics fields of ScreenInfo (0 without graphics), and the
// size of the screen images, max_cols x max_rows.
void compute_geometry(driver::DriverState& state);

}  // namespace pcscreen::display
