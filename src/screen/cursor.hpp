// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// The text cursor at (col, row) of page 0.
void set_cursor(driver::DriverState& state, std::uint16_t col, std::uint16_t row);
// The text cursor one row below the screen (row `rows`, column 0), where it is not seen.
void hide_cursor(driver::DriverState& state);

}  // namespace pcscreen::screen
