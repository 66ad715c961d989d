#pragma once

#include <cstdint>

namespace pcscreen::input {

// The keyboard and mouse modules' state.
struct InputState {};

}  // namespace pcscreen::input
