// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::graphics {

// Sizes of the shared graphics tables: 640 x 480 pixels, 80 bytes a line, cells 8 pixels wide
// and at most 19 lines high (25 rows). The ROM fonts give at most 54 row starts (9-line cells),
// but the probe also builds cells as short as the 8-line font when the rows field asks for
// them, and those have 60.
inline constexpr std::uint16_t kBytesPerLine = 80;
inline constexpr std::uint16_t kScreenLines = 480;
inline constexpr std::uint16_t kMaxCellLines = 19;
inline constexpr std::uint16_t kMinCellLines = 8;
inline constexpr std::uint16_t kMaxRowStarts = kScreenLines / kMinCellLines;
inline constexpr std::uint16_t kGraphicsSegment = 0xA000;

// The tables every graphics routine shares. The probe writes them; they stay valid for the life
// of the driver, also across FN_TERMINATE. `cell_lines` 0 means no probe has matched yet.
struct GraphicsTables {
  std::uint16_t cell_lines = 0;
  std::uint8_t font_reload = 0;
  std::array<std::uint8_t, 256 * kMaxCellLines> glyph_store{};
  std::array<std::uint16_t, 256> glyph_offset{};
  std::array<std::uint16_t, kScreenLines> line_offset{};
  // Entry r is the pixel line on which text row r begins (an index into line_offset).
  std::array<std::uint16_t, kMaxRowStarts> row_line{};
  std::uint16_t row_starts = 0;  // entries of row_line in use

  bool built() const { return cell_lines != 0; }
};

// The software cursor, shared between the host's calls and the blink handler. The host's side
// keeps the handler out by the order of its stores (see graphics_cursor.hpp).
struct SoftwareCursor {
  std::uint16_t line = 0;   // cursor_line: the first pixel line of the cursor's text row
  std::uint16_t col = 0;    // cursor_col: also the byte column
  std::uint16_t shown = 0;  // cursor_shown: FFFFh while the cell is inverted on the screen
  std::uint16_t blink_countdown = 0;
  std::uint16_t blink_disabled = 0;
};

struct GraphicsState {
  GraphicsTables tables;
  SoftwareCursor cursor;
  std::uint16_t pre_graphics_mode = 0;  // AX of video BIOS 0Fh when graphics mode was entered
  FarPtr old_tick_vector{};             // segment 0 while the blink handler is not installed
  FarPtr blink_handler_address{};       // where the blink handler is bound, once bound
};

}  // namespace pcscreen::graphics
