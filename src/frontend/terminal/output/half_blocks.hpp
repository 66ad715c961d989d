// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <unordered_map>

#include "frontend/render/rgb_image.hpp"
#include "frontend/terminal/output/term_cell.hpp"
#include "frontend/terminal/output/terminal_caps.hpp"

namespace pcscreen::frontend::terminal {

// A picture as terminal cells of the upper half block (U+2580): each cell shows two pixels of
// a picture scaled to twice the cells' height, the upper one in the foreground, the lower one
// in the background; a cell whose halves agree is a blank in that colour. Each pixel is the
// average of the picture's dots it covers.
class HalfBlockPainter {
 public:
  explicit HalfBlockPainter(ColourDepth depth) : depth_(depth) {}

  // Fills `grid` (cols x rows cells) from the picture.
  void paint(const RgbImage& picture, int cols, int rows, CellGrid& grid);

 private:
  TermColour colour_of(Rgb colour);

  ColourDepth depth_;
  std::unordered_map<std::uint32_t, TermColour> nearest_;  // below 24 bits: the mapped colours
};

// The upper half block itself.
inline constexpr char32_t kUpperHalfBlock = U'\u2580';

}  // namespace pcscreen::frontend::terminal
