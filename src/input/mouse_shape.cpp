// SPDX-License-Identifier: MIT
#include "input/mouse_shape.hpp"

#include <array>
#include <cstddef>

#include "input/mouse_hooks.hpp"

namespace pcscreen::input {

namespace {

// The default graphics cursor: a white arrow outlined in black, its tip the hot spot (0, 0).
// '#' outline, 'o' body, '.' the screen showing through.
// clang-format off
constexpr const char* kArrow[16] = {
    "##..............",
    "#o#.............",
    "#oo#............",
    "#ooo#...........",
    "#oooo#..........",
    "#ooooo#.........",
    "#oooooo#........",
    "#ooooooo#.......",
    "#oooooooo#......",
    "#oooo#####......",
    "#oo#oo#.........",
    "#o#.#oo#........",
    "##..#oo#........",
    ".....#oo#.......",
    ".....#oo#.......",
    "......##........",
};
// clang-format on

// The 64 mask bytes as the mouse driver takes them: 16 screen mask words, then 16 cursor mask
// words, little-endian, the leftmost pixel in the most significant bit.
constexpr std::array<std::uint8_t, MouseShapeLayout::kMaskBytes> arrow_masks() {
  std::array<std::uint8_t, MouseShapeLayout::kMaskBytes> bytes{};
  for (std::size_t row = 0; row < 16; ++row) {
    unsigned screen = 0;
    unsigned cursor = 0;
    for (std::size_t col = 0; col < 16; ++col) {
      const unsigned bit = 0x8000u >> col;
      if (kArrow[row][col] == '.') screen |= bit;
      if (kArrow[row][col] == 'o') cursor |= bit;
    }
    bytes[2 * row] = static_cast<std::uint8_t>(screen & 0xFF);
    bytes[2 * row + 1] = static_cast<std::uint8_t>(screen >> 8);
    bytes[32 + 2 * row] = static_cast<std::uint8_t>(cursor & 0xFF);
    bytes[32 + 2 * row + 1] = static_cast<std::uint8_t>(cursor >> 8);
  }
  return bytes;
}

constexpr std::array<std::uint8_t, MouseShapeLayout::kMaskBytes> kArrowMasks = arrow_masks();

void define_text_cursor(driver::DriverState& state, std::uint8_t character) {
  const TextCursorMasks masks = text_cursor_masks(character);
  state.pc.mouse.set_text_cursor(masks.screen, masks.cursor);
}

// Hidden while it changes; shown again unless it stays hidden until the mouse moves.
template <typename Define>
void reshape(driver::DriverState& state, Define define) {
  mouse_hide(state);
  define();
  if (!state.input.mouse.locked) mouse_show(state);
}

}  // namespace

void mouse_set_shape(driver::DriverState& state, FarPtr shape) {
  platform::Door& door = state.pc.door;
  if (state.screen.presentation.graphics) {
    reshape(state, [&] {
      const auto hot_col =
          static_cast<std::int16_t>(door.read16(shape.plus(MouseShapeLayout::kHotColumn)));
      const auto hot_row =
          static_cast<std::int16_t>(door.read16(shape.plus(MouseShapeLayout::kHotRow)));
      state.pc.mouse.set_graphics_cursor(hot_col, hot_row, shape);
    });
  } else {
    reshape(state, [&] { define_text_cursor(state, door.read8(shape)); });
  }
}

void mouse_set_default_shape(driver::DriverState& state) {
  if (state.screen.presentation.graphics) {
    // The mouse driver copies the masks when the cursor is defined, so the row swap buffer,
    // which is only in use while a window swaps its rows, can carry them.
    const FarPtr masks = state.data.row_swap_buffer();
    state.pc.door.write_bytes(masks, kArrowMasks);
    reshape(state, [&] { state.pc.mouse.set_graphics_cursor(0, 0, masks); });
  } else {
    reshape(state, [&] { define_text_cursor(state, kDefaultShapeCharacter); });
  }
}

}  // namespace pcscreen::input
