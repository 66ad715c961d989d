// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace pcscreen::pc {

// The software text cursor: the cell word under the cursor (character low, attribute high)
// is ANDed with the screen mask and XORed with the cursor mask.
struct TextCursorMasks {
  std::uint16_t screen = 0xFFFF;
  std::uint16_t cursor = 0x7700;
  friend constexpr bool operator==(TextCursorMasks, TextCursorMasks) = default;
};

// The 16 x 16 graphics cursor: one word per row, top row first, bit 15 the leftmost pixel.
// Each pixel's colour number is ANDed with all ones or all zeros by the screen mask bit and
// XORed likewise by the cursor mask bit. The hot spot is the cursor pixel at the position.
struct GraphicsCursorShape {
  std::array<std::uint16_t, 16> screen_mask{};
  std::array<std::uint16_t, 16> cursor_mask{};
  std::int16_t hot_x = 0;
  std::int16_t hot_y = 0;
  friend constexpr bool operator==(const GraphicsCursorShape&,
                                   const GraphicsCursorShape&) = default;
};

namespace mouse_arrow_detail {

// '#' black outline, 'o' white body, '.' transparent.
// clang-format off
constexpr const char* kArrowPicture[16] = {
    "#...............",
    "##..............",
    "#o#.............",
    "#oo#............",
    "#ooo#...........",
    "#oooo#..........",
    "#ooooo#.........",
    "#oooooo#........",
    "#ooooooo#.......",
    "#oooooooo#......",
    "#ooooo#####.....",
    "#oo#oo#.........",
    "#o#..#oo#.......",
    "##...#oo#.......",
    "......#oo#......",
    ".......##.......",
};
// clang-format on

constexpr GraphicsCursorShape arrow_from_picture() {
  GraphicsCursorShape shape;
  for (int row = 0; row < 16; ++row) {
    std::uint16_t screen = 0;
    std::uint16_t cursor = 0;
    for (int col = 0; col < 16; ++col) {
      const auto bit = static_cast<std::uint16_t>(0x8000u >> col);
      const char c = kArrowPicture[row][col];
      if (c == '.') screen = static_cast<std::uint16_t>(screen | bit);
      if (c == 'o') cursor = static_cast<std::uint16_t>(cursor | bit);
    }
    shape.screen_mask[static_cast<std::size_t>(row)] = screen;
    shape.cursor_mask[static_cast<std::size_t>(row)] = cursor;
  }
  return shape;  // hot spot at the tip, the top-left pixel
}

}  // namespace mouse_arrow_detail

// The graphics cursor a reset defines: a white arrow outlined in black, tip at the hot spot.
inline constexpr GraphicsCursorShape kDefaultArrowCursor = mouse_arrow_detail::arrow_from_picture();

}  // namespace pcscreen::pc
