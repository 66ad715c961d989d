#pragma once

#include <cstdint>

namespace pcscreen::sound {

// The palette and beep module's state.
struct SoundState {};

}  // namespace pcscreen::sound
