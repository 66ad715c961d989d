// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "frontend/render/recovery/cell_dots.hpp"
#include "frontend/render/recovery/glyph_fonts.hpp"
#include "frontend/render/recovery/glyph_index.hpp"

namespace pcscreen::frontend {

// The character grid text is drawn on: cells eight dots wide and `cell_height` lines high from
// the top left, each with a glyph of `glyph_height` lines at its top.
struct TextGrid {
  int cell_height = 0;
  int glyph_height = 0;
  friend bool operator==(const TextGrid&, const TextGrid&) = default;
};

// One cell of the grid: a character in two colour numbers, or a picture (no glyph matched).
struct RecoveredCell {
  bool glyph = false;
  std::uint8_t code = 0;
  std::uint8_t fg = 0;
  std::uint8_t bg = 0;
  friend bool operator==(const RecoveredCell&, const RecoveredCell&) = default;
};

struct RecoveredScreen {
  TextGrid grid;
  int cols = 0;
  int rows = 0;
  std::vector<RecoveredCell> cells;  // row by row
  // The cell the driver's blinking cursor band is on, found by its inverted colours; that
  // cell is given as the character under the band.
  std::optional<int> cursor_col;
  int cursor_row = 0;

  const RecoveredCell& at(int col, int row) const {
    return cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cols) +
                 static_cast<std::size_t>(col)];
  }
};

// Matches one cell's dots (`grid.cell_height` lines from `first`, `stride` words apart) with
// the glyphs: two colours at most, the foreground's dots a glyph, the lines below the glyph
// background (or, for shade, line and block characters, their last line repeated). Of the two
// ways to take the colours, the one with fewer foreground dots wins.
RecoveredCell match_cell(const std::uint64_t* first, int stride, TextGrid grid,
                         const GlyphIndex& glyphs);

// Finds the text on a graphics screen and reads it back as characters.
//
// The grid is found from the dots and the fonts alone: every font height with cells from that
// height to four lines taller is tried, and the one whose two-coloured glyph cells cover the
// most of the screen, less what its unmatched cells cover, wins. It is looked for again only when
// the fonts or the screen's size change, or when the cells that match nothing grow well past what
// they were when it was found.
class TextRecovery {
 public:
  // False when the frame is not one that text is read from (dots wider than one pixel).
  bool recover(const PlanarFrame& frame, const std::vector<GlyphFont>& fonts, RecoveredScreen& out);

  const CellDots& dots() const { return dots_; }
  // How often the grid was looked for.
  int grid_searches() const { return searches_; }

 private:
  struct Tally {
    int text = 0;      // two-coloured cells that are glyphs
    int pictures = 0;  // cells that match nothing
  };
  Tally match_all(TextGrid grid, RecoveredScreen& out) const;
  TextGrid find_grid(RecoveredScreen& out);
  void find_cursor(RecoveredScreen& out);

  CellDots dots_;
  std::vector<GlyphFont> fonts_;
  GlyphIndex glyphs_;
  std::optional<TextGrid> grid_;
  int pictures_when_found_ = 0;
  int searches_ = 0;
  // The cursor's cell as it shows without the band, while the band blinks on and off.
  std::optional<int> cursor_col_;
  int cursor_row_ = 0;
  RecoveredCell under_cursor_;
};

}  // namespace pcscreen::frontend
