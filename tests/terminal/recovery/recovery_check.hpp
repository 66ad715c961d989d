// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "frontend/terminal/output/terminal_caps.hpp"
#include "frontend/terminal/output/terminal_colours.hpp"
#include "host/session.hpp"
#include "terminal/output/vterm_judge.hpp"

namespace pcscreen::frontend::terminal::testing {

// The driver's text in the graphics mode, as its shadow image holds it: character and
// attribute of each cell, `cols` x `rows`.
struct DriverText {
  int cols = 0;
  int rows = 0;
  int cell_height = 0;   // lines of a cell on the 480-line screen
  int glyph_height = 0;  // lines of the ROM font the driver draws with
  std::vector<std::uint16_t> cells;
  std::uint16_t at(int col, int row) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
};
DriverText driver_text(host::Session& session);

// A cell the way it lights its dots: a character of a ROM font in two terminal colours.
struct DrawnCell {
  std::uint8_t code = 0x20;
  TermColour fg = 0;
  TermColour bg = 0;
};

// Where the cells `shown` gives show other dots than the driver's text would, drawn with the
// ROM font of `text.glyph_height` lines in cells of `text.cell_height` (shade, line and block
// characters extending down as the driver draws them), in the colours of `depth`: "" when
// every cell agrees. Cells of attribute 0, which the driver leaves unpainted, and those in
// `skip` (col, row pairs) are not compared.
using ShownCells = std::function<DrawnCell(int col, int row)>;
std::string text_differences(host::Session& session, const DriverText& text,
                             const ShownCells& shown, ColourDepth depth,
                             const std::vector<std::pair<int, int>>& skip = {});
// The same for what the judge's screen shows.
std::string text_differences(host::Session& session, const DriverText& text,
                             const VtermJudge& judge, ColourDepth depth,
                             const std::vector<std::pair<int, int>>& skip = {});

// A VGA colour PC of `rows` text rows, with a mouse of that many buttons (none for 0).
pc::MachineConfig machine_of(int rows, int mouse_buttons = 0);

// A screen of the driver's text in the graphics mode: words in several attributes, a frame of
// line characters (which reach down to the foot of a cell taller than the font), shades,
// blocks and blanks, and a status line on the last of `rows` rows.
void draw_text_screen(host::Client& client, int rows);

// The code page 437 character a terminal cell shows (a space where none maps).
std::uint8_t cp437_of(char32_t shown);

}  // namespace pcscreen::frontend::terminal::testing
