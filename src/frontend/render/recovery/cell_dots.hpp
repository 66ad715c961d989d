// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/render/frames/planar_frame.hpp"

namespace pcscreen::frontend {

// A planar screen as colour numbers: eight dots to a word, one byte each (byte 0 the leftmost
// dot), which is one character cell's line of dots when cells are eight dots wide.
struct CellDots {
  int columns = 0;  // words across a line
  int lines = 0;
  std::vector<std::uint64_t> words;

  const std::uint64_t* line(int y) const {
    return words.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(columns);
  }
  std::uint8_t at(int x, int y) const {
    return static_cast<std::uint8_t>(line(y)[x / 8] >> (8 * (x % 8)));
  }
};

// The screen lines of a frame whose dots are one pixel wide and one line high (mode 12h);
// false, and `out` untouched, for any other.
bool read_cell_dots(const PlanarFrame& frame, CellDots& out);

// Eight dots of one colour number.
constexpr std::uint64_t repeat_dot(std::uint8_t colour) {
  return std::uint64_t{colour} * 0x0101010101010101ull;
}

// The dots of a line that have colour `colour`, as a glyph row: bit 7 the leftmost dot.
inline std::uint8_t dots_of(std::uint64_t line, std::uint8_t colour) {
  const std::uint64_t other = line ^ repeat_dot(colour);
  std::uint8_t bits = 0;
  for (int dot = 0; dot < 8; ++dot) {
    if (((other >> (8 * dot)) & 0xFF) == 0) bits |= static_cast<std::uint8_t>(0x80u >> dot);
  }
  return bits;
}

}  // namespace pcscreen::frontend
