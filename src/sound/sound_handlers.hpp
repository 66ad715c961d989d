// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::sound {

// Palette colours and the beep.
void fn_beep(driver::DriverState& state, driver::ArgCursor& args);
void fn_get_color(driver::DriverState& state, driver::ArgCursor& args);
void fn_set_color(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::sound
