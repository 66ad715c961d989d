// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <type_traits>
#include <vector>

#include "frontend/terminal/output/terminal_colours.hpp"

namespace pcscreen::frontend::terminal {

// One terminal cell as it shows: the character, the colours as the terminal is told them,
// underline and blink. A blank (a space without underline) shows only its background, so its
// foreground and blink are kept as kAnyColour and off: two blanks of one background are equal.
struct TermCell {
  char32_t ch = U' ';
  TermColour fg = kAnyColour;
  TermColour bg = kDefaultColour;
  std::uint32_t attrs = 0;

  static constexpr std::uint32_t kUnderline = 1;
  static constexpr std::uint32_t kBlink = 2;

  bool blank() const { return ch == U' ' && (attrs & kUnderline) == 0; }
  friend bool operator==(const TermCell&, const TermCell&) = default;
};

// Rows of cells compare with memcmp: the four words have no padding between them.
static_assert(sizeof(TermCell) == 16 && std::has_unique_object_representations_v<TermCell>);

// A cell with blanks brought to their one form.
inline TermCell make_cell(char32_t ch, TermColour fg, TermColour bg, bool underline, bool blink) {
  TermCell cell{ch, fg, bg,
                (underline ? TermCell::kUnderline : 0u) | (blink ? TermCell::kBlink : 0u)};
  if (cell.blank()) {
    cell.fg = kAnyColour;
    cell.attrs = 0;
  }
  return cell;
}

inline TermCell blank_cell(TermColour bg) {
  return TermCell{U' ', kAnyColour, bg, 0};
}

// A cell that equals nothing the screen can show: what the terminal holds where it is not known.
inline constexpr TermCell kUnknownCell{0xFFFFFFFFu, kAnyColour, kDefaultColour, 0};

// A rectangle of cells, row by row.
struct CellGrid {
  int cols = 0;
  int rows = 0;
  std::vector<TermCell> cells;

  CellGrid() = default;
  CellGrid(int columns, int row_count, TermCell fill)
      : cols(columns),
        rows(row_count),
        cells(static_cast<std::size_t>(columns) * static_cast<std::size_t>(row_count), fill) {}

  TermCell* row(int r) {
    return cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
  }
  const TermCell* row(int r) const {
    return cells.data() + static_cast<std::size_t>(r) * static_cast<std::size_t>(cols);
  }
  TermCell& at(int col, int r) { return row(r)[col]; }
  const TermCell& at(int col, int r) const { return row(r)[col]; }
};

// The number of bytes of a code point in UTF-8.
inline int utf8_length(char32_t point) {
  return point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4;
}

}  // namespace pcscreen::frontend::terminal
