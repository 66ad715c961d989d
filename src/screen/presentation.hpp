#pragma once

#include "state/screen_state.hpp"

namespace pcscreen::screen {

// The text presentation: text writer, the text mapper and limits chosen at start-up, and the
// text geometry.
void select_text_presentation(driver::DriverState& state);
// The graphics presentation: graphics writer, direct mapper, the graphics limits and the
// graphics geometry (80 columns, 25, 28 or 53 rows).
void select_graphics_presentation(driver::DriverState& state);
// True while the graphics writer is the active writer.
bool graphics_active(const driver::DriverState& state);

}  // namespace pcscreen::screen
