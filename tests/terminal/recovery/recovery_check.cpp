// SPDX-License-Identifier: MIT
#include "recovery_check.hpp"

#include <algorithm>
#include <map>

#include "driver/driver.hpp"
#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "pc/core/machine.hpp"
#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::frontend::terminal::testing {
namespace {

// Builds the sample screen, reads the driver's text back from its shadow image and compares it
// with what a terminal or a matcher shows. Both sides of a comparison become lists of coloured
// dots, so two cells agree when they look alike, even if their codes or unused colours differ. The
// driver's attributes pass through the machine's current palette and the terminal's colour depth
// first, so a comparison must run while the machine still has the palette that was shown.
bool extends_down(unsigned code) {
  return code >= 0xB0 && code <= 0xDF;
}

std::vector<TermColour> dots_of(const DrawnCell& cell, int glyph_height, int cell_height) {
  const std::span<const std::uint8_t> font = pc::rom_font(glyph_height);
  std::vector<TermColour> dots;
  for (int y = 0; y < cell_height; ++y) {
    const int line = y < glyph_height ? y : glyph_height - 1;
    const std::uint8_t bits = y < glyph_height || extends_down(cell.code)
                                  ? font[static_cast<std::size_t>(cell.code * glyph_height + line)]
                                  : 0;
    // Bit 7 of a font byte is the leftmost dot.
    for (int x = 0; x < 8; ++x)
      dots.push_back(((bits >> (7 - x)) & 1) != 0 ? cell.fg : cell.bg);
  }
  return dots;
}

}  // namespace

pc::MachineConfig machine_of(int rows, int mouse_buttons) {
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
  config.text_rows = rows;
  config.mouse_buttons = mouse_buttons;
  return config;
}

// The fill comes first and the words overwrite it. The fixed words reach row 5, so the status line
// needs at least 7 rows to have a row of its own. Tests rely on these places, such as the q at
// column 16 of row 3.
void draw_text_screen(host::Client& client, int rows) {
  client.fill_rect(0, 0, 80, static_cast<std::uint16_t>(rows), ' ', 0x1700);
  client.write_text(0, 0, " File  Edit  View ", 0x7000);
  client.write_text(1, 0, "F", 0x7400);
  client.write_text(4, 2, "\xC9\xCD\xCD\xCD\xCD\xBB", 0x1F00);
  client.write_text(4, 3, "\xBA\xB0\xB1\xB2\xDB\xBA", 0x1F00);
  client.write_text(4, 4, "\xC8\xCD\xCD\xCD\xCD\xBC", 0x1F00);
  client.write_text(12, 3, "The quick brown fox {}[]|~ 0123456789", 0x1E00);
  client.write_text(12, 5, "\x01\x02\x03\x04\x05\x06 \x10\x11\x18\x19\x1A\x1B", 0x4F00);
  client.write_text(0, static_cast<std::uint16_t>(rows - 1),
                    " Line 1  Col 1                                                    INS ",
                    0x3000);
}

std::uint8_t cp437_of(char32_t shown) {
  static const std::map<char32_t, std::uint8_t> codes = [] {
    std::map<char32_t, std::uint8_t> table;
    // The body runs for codes 254 down to 0, so where several codes share a character the lowest
    // is stored last and wins. Code 255 gets no entry of its own.
    for (unsigned code = 255; code-- > 0;)
      table[cp437_to_unicode(static_cast<std::uint8_t>(code))] = static_cast<std::uint8_t>(code);
    // The space is set again after the loop, so that no lower code can claim it.
    table[cp437_to_unicode(0x20)] = 0x20;
    return table;
  }();
  const auto found = codes.find(shown);
  return found == codes.end() ? 0x20 : found->second;
}

DriverText driver_text(host::Session& session) {
  driver::DriverState& state = session.driver().state();
  DriverText text;
  text.cols = state.info.columns();
  text.rows = state.info.rows();
  text.cell_height = state.graphics.tables.cell_lines;
  // The row count picks the font: 25 rows use 16 lines, 28 use 14, and 50 or 53 use 8.
  text.glyph_height = text.rows == 28 ? 14 : text.rows > 28 ? 8 : 16;
  // Rows in the shadow lie max_cols apart, which need not equal the columns shown. With a stride
  // of 80, column 12 of row 3 is at byte (3 * 80 + 12) * 2 = 504. The copy is packed to cols per
  // row, as DriverText::at expects.
  const std::uint32_t stride = state.display.max_cols;
  for (int row = 0; row < text.rows; ++row) {
    for (int col = 0; col < text.cols; ++col) {
      text.cells.push_back(session.machine().memory().read16(
          state.life.shadow.plus((static_cast<std::uint32_t>(row) * stride + col) * 2).linear()));
    }
  }
  return text;
}

// Goes row by row and reports just the first cell that differs.
std::string text_differences(host::Session& session, const DriverText& text,
                             const ShownCells& shown, ColourDepth depth,
                             const std::vector<std::pair<int, int>>& skip) {
  const std::array<Rgb, 16> colours = ega_vga_colours(display_hardware_of(session.machine()));
  for (int row = 0; row < text.rows; ++row) {
    for (int col = 0; col < text.cols; ++col) {
      const std::uint16_t value = text.at(col, row);
      const auto attribute = static_cast<std::uint8_t>(value >> 8);
      if (attribute == 0 || std::find(skip.begin(), skip.end(), std::pair{col, row}) != skip.end())
        continue;
      // The low half of the attribute is the foreground and the high half the background: 1Eh is
      // colour 14 on colour 1. Both are reduced to the depth the terminal was given, or exact
      // colours would never match a 16-colour screen.
      const DrawnCell want{static_cast<std::uint8_t>(value & 0xFF),
                           term_colour(colours[attribute & 0x0F], depth),
                           term_colour(colours[attribute >> 4], depth)};
      const DrawnCell got = shown(col, row);
      if (dots_of(want, text.glyph_height, text.cell_height) !=
          dots_of(got, text.glyph_height, text.cell_height)) {
        return "cell " + std::to_string(col) + "," + std::to_string(row) + ": the driver has " +
               std::to_string(want.code) + " in " + std::to_string(want.fg) + " on " +
               std::to_string(want.bg) + ", shown is " + std::to_string(got.code) + " in " +
               std::to_string(got.fg) + " on " + std::to_string(got.bg);
      }
    }
  }
  return "";
}

std::string text_differences(host::Session& session, const DriverText& text,
                             const VtermJudge& judge, ColourDepth depth,
                             const std::vector<std::pair<int, int>>& skip) {
  // Wraps the judge as a cell source; the lambda may hold a reference to it because it is used
  // only during this call.
  return text_differences(
      session, text,
      [&](int col, int row) {
        const VtermJudge::Cell cell = judge.cell(col, row);
        return DrawnCell{cp437_of(cell.ch), static_cast<TermColour>(cell.fg),
                         static_cast<TermColour>(cell.bg)};
      },
      depth, skip);
}

}  // namespace pcscreen::frontend::terminal::testing
