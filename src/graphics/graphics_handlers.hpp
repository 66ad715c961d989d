// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::graphics {

// Graphics-mode functions.
void fn_xor_band(driver::DriverState& state, driver::ArgCursor& args);
void fn_leave_graphics(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::graphics
