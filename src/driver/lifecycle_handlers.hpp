// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::driver {

// Start-up, suspend and shutdown.
void fn_terminate(driver::DriverState& state, driver::ArgCursor& args);
void fn_suspend(driver::DriverState& state, driver::ArgCursor& args);
void fn_init(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::driver
