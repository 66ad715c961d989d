// SPDX-License-Identifier: MIT
#pragma once

#include "state/mouse_state.hpp"

namespace pcscreen::input {

// The keyboard and mouse modules' state. The keyboard keeps none: its tables are constant and
// the key buffer is the BIOS's.
struct InputState {
  MouseModuleState mouse;
};

}  // namespace pcscreen::input
