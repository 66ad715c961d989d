// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::display {

// Display type codes held in the `type` field of ScreenInfo.
enum DisplayType : std::uint16_t {
  DT_NONE = 0,
  DT_MDA = 46,
  DT_CGA = 47,
  DT_CGA_BW = 48,
  DT_EGA_COLOR = 49,
  DT_EGA_MONO = 50,
  DT_EGA_BW = 51,
  DT_MCGA = 52,
  DT_MCGA_BW = 54,
  DT_VGA_COLOR = 55,
  DT_VGA_MONO = 56,
  DT_VGA_BW = 57,
  DT_HERCULES = 58,
  DT_MONO_KEEP = 59,
  DT_EGA_CGA_MONITOR = 60,
};

// Graphics availability held in the `graphics_kind` field of ScreenInfo.
enum GraphicsKind : std::uint16_t {
  GK_NONE = 0,
  GK_VGA_SWITCHABLE = 4,  // VGA 640x480x16, entered and left as windows need it
  GK_GRAPHICS_ONLY = 5,
};

// The monochrome class; every other code, including any a host stores, counts as colour.
constexpr bool is_monochrome_class(std::uint16_t type) {
  return type == DT_MDA || type == DT_EGA_MONO || type == DT_VGA_MONO || type == DT_HERCULES ||
         type == DT_MONO_KEEP;
}

}  // namespace pcscreen::display
