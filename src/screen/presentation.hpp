#pragma once

#include <cstdint>

#include "display/attribute_mapper.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// Draws a rectangle of the shadow image onto the display.
using Writer = void (*)(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                        std::uint16_t width, std::uint16_t height);

// The active writer and mapper. Its limits, columns and rows live only in ScreenInfo.
// Graphics is active exactly when `writer` is the graphics writer.
struct Presentation {
  Writer writer = nullptr;
  display::AttributeMapper mapper = nullptr;  // active_mapper
};

// The pending rectangle; right and bottom are exclusive.
struct DirtyRect {
  std::uint16_t left = 0, top = 0, right = 0, bottom = 0;
  bool rect_empty = true;
};

struct ScreenState {
  Presentation presentation;
  DirtyRect pending;
  std::uint16_t update_depth = 0;
  bool force_full = false;
};

}  // namespace pcscreen::screen
