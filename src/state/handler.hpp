// SPDX-License-Identifier: MIT
#pragma once

#include "state/arg_cursor.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::driver {

// A function code's handler: reads exactly its own arguments through the cursor, in table
// order, and writes its results through the pointers passed.
using Handler = void (*)(DriverState& state, ArgCursor& args);

}  // namespace pcscreen::driver
