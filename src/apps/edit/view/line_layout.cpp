// SPDX-License-Identifier: MIT
#include "apps/edit/view/line_layout.hpp"

#include <string>

namespace pcscreen::apps::edit {
namespace {

// Converts between places in a line and screen columns. The width of a Tab depends on the column
// it starts in, so each function walks from the line's start.
constexpr unsigned char kTab = 0x09;

std::size_t width_at(Glyph glyph, std::size_t column) {
  // A Tab at column 3 is 5 wide, at column 8 a full 8; one marked kRawByte takes one column.
  return code_of(glyph) == kTab && (glyph & kRawByte) == 0 ? kTabStop - column % kTabStop : 1;
}

}  // namespace

std::size_t column_of(const Line& line, std::size_t index) {
  std::size_t column = 0;
  for (std::size_t i = 0; i < index && i < line.size(); ++i)
    column += width_at(line[i], column);
  return column;
}

std::size_t index_at_column(const Line& line, std::size_t column) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const std::size_t next = at + width_at(line[i], at);
    // Columns 3 to 7 of that Tab give its index.
    if (column < next) return i;
    at = next;
  }
  return line.size();
}

std::string screen_columns(const Line& line) {
  std::string out;
  for (const Glyph glyph : line) {
    const std::size_t width = width_at(glyph, out.size());
    if (width == 1) {
      out += static_cast<char>(code_of(glyph));
    } else {
      out.append(width, ' ');
    }
  }
  return out;
}

}  // namespace pcscreen::apps::edit
