// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::input {

// The host's cursor shape, in the form of the active presentation: byte 0 alone in text (the
// character shown, 0 for the cell's own), 16 screen mask words, 16 cursor mask words and the
// hot spot column and row (offsets 40h, 42h) in graphics.
struct MouseShapeLayout {
  static constexpr std::uint16_t kMasks = 0x00;
  static constexpr std::uint16_t kMaskBytes = 64;
  static constexpr std::uint16_t kHotColumn = 0x40;
  static constexpr std::uint16_t kHotRow = 0x42;
  static constexpr std::uint16_t kGraphicsSize = 0x44;
};

// The text form of the default shape: the cell's own character in inverted colours.
inline constexpr std::uint8_t kDefaultShapeCharacter = 0;

// The software text cursor's masks for a shape character: the cell keeps its character (0) or
// shows `character`; the attribute loses blink and keeps intensity, colours inverted.
struct TextCursorMasks {
  std::uint16_t screen;
  std::uint16_t cursor;
};
constexpr TextCursorMasks text_cursor_masks(std::uint8_t character) {
  return {static_cast<std::uint16_t>(character == 0 ? 0x7FFF : 0x7F00),
          static_cast<std::uint16_t>(0x7700 + character)};
}

// The host's shape, read in the form of the active presentation. The cursor is hidden while it
// changes and shown again unless it is to stay hidden until the mouse moves.
void mouse_set_shape(driver::DriverState& state, FarPtr shape);
// The default shape of the active presentation, defined with the cursor hidden.
void mouse_set_default_shape(driver::DriverState& state);

}  // namespace pcscreen::input
