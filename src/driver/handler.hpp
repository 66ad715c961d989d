#pragma once

#include "driver/arg_cursor.hpp"
#include "driver/driver_state.hpp"

namespace pcscreen::driver {

// A function code's handler: reads exactly its own arguments through the cursor, in table
// order, and writes its results through the pointers passed.
using Handler = void (*)(DriverState& state, ArgCursor& args);

// Reads the arguments of a function whose subsystem is not built into this driver and
// changes nothing.
void consume_arguments(ArgCursor& args, std::int16_t code);

}  // namespace pcscreen::driver
