// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::display {

// ScreenInfo and the host's attribute functions.
void fn_get_screen_info(driver::DriverState& state, driver::ArgCursor& args);
void fn_attrs_differ(driver::DriverState& state, driver::ArgCursor& args);
void fn_attr_visible(driver::DriverState& state, driver::ArgCursor& args);
void fn_adjust_attr(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::display
