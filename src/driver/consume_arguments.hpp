#pragma once

#include <cstdint>

#include "state/arg_cursor.hpp"

namespace pcscreen::driver {

// Reads the arguments of a function whose subsystem is not built into this driver and
// changes nothing.
void consume_arguments(ArgCursor& args, std::int16_t code);

}  // namespace pcscreen::driver
