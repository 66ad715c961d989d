// SPDX-License-Identifier: MIT
#pragma once

#include <array>

#include "pcscreen/function_codes.hpp"
#include "state/handler.hpp"

namespace pcscreen::driver {

// The handlers of codes -2..36, indexed by code + 2.
const std::array<Handler, kFunctionCount>& function_table();

}  // namespace pcscreen::driver
