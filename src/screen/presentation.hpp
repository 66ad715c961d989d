// SPDX-License-Identifier: MIT
#pragma once

#include "state/screen_state.hpp"

namespace pcscreen::screen {

// The text presentation: text writer, the text mapper and limits chosen at start-up, and the
// text geometry.
void select_text_presentation(driver::DriverState& state);
// True while the graphics presentation (graphics::select_graphics_presentation) is active.
bool graphics_active(const driver::DriverState& state);

}  // namespace pcscreen::screen
