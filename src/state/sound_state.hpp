// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::sound {

// The palette and beep module's state. The palette table itself lives in the driver's data
// segment, where the video BIOS stores it.
struct SoundState {
  // Set once the palette registers have been read; never cleared, so they are read only once
  // in the life of the loaded driver.
  bool palette_loaded = false;
};

}  // namespace pcscreen::sound
