// SPDX-License-Identifier: MIT
#include "driver/load.hpp"

#include <cstring>
#include <span>

namespace pcscreen::driver {

// Puts the initial ScreenInfo record and the version text in place; `sizeof` counts the closing
// NUL, so "2.03" takes 5 bytes.
void load_initial_data(DriverState& state) {
  state.info.initialize();
  const auto* text = reinterpret_cast<const std::uint8_t*>(kVersionText);
  state.pc.door.write_bytes(state.data.version_text(),
                            std::span<const std::uint8_t>(text, sizeof kVersionText));
}

}  // namespace pcscreen::driver
