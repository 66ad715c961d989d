// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// The graphics presentation: graphics writer, direct mapper, the software cursor, the graphics
// limits and the graphics geometry (80 columns, 25, 28 or 53 rows).
void select_graphics_presentation(driver::DriverState& state);

}  // namespace pcscreen::graphics
