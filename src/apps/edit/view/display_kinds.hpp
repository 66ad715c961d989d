// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "display/display_types.hpp"

namespace pcscreen::apps::edit {

// Families of display types (the `type` of ScreenInfo), for what the editor offers on each.
inline bool is_vga(std::uint16_t type) {
  return type == display::DT_VGA_COLOR || type == display::DT_VGA_MONO ||
         type == display::DT_VGA_BW;
}
inline bool is_ega(std::uint16_t type) {
  return type == display::DT_EGA_COLOR || type == display::DT_EGA_MONO ||
         type == display::DT_EGA_BW;
}
// The palette colours are DAC registers: VGA and MCGA.
inline bool has_dac(std::uint16_t type) {
  return is_vga(type) || type == display::DT_MCGA || type == display::DT_MCGA_BW;
}

}  // namespace pcscreen::apps::edit
