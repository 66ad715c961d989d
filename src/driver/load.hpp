// SPDX-License-Identifier: MIT
#pragma once

#include "state/driver_state.hpp"

namespace pcscreen::driver {

// The driver's initial data, put in place when it is loaded: the ScreenInfo record as it
// stands before the first start-up and the version text.
void load_initial_data(DriverState& state);

inline constexpr char kVersionText[] = "2.03";

}  // namespace pcscreen::driver
