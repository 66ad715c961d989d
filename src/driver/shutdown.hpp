// SPDX-License-Identifier: MIT
#pragma once

#include "state/driver_state.hpp"

namespace pcscreen::driver {

// Gives back what the host lent (the screen images) and the two interrupt vectors, leaving the
// screen as it is. With `terminate`, a started driver then restores the display it found:
// the saved video state, or the entry mode (unless the type is 59) and cursor shape; the
// cursor at the top left and the screen cleared with the entry attribute; type 0.
void shutdown(DriverState& state, bool terminate);

}  // namespace pcscreen::driver
