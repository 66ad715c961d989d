// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "frontend/render/rgb_image.hpp"
#include "frontend/terminal/output/graphics/block_symbols.hpp"
#include "frontend/terminal/output/term_cell.hpp"
#include "frontend/terminal/output/terminal_caps.hpp"

namespace pcscreen::frontend::terminal {

// A picture as terminal cells of block symbols: the picture is split into cols x rows equal
// spans of dots, and each span becomes the symbol of the set, and its two colours, closest to
// its dots (choose_block). A cell whose two colours come to one on the terminal is a blank.
class BlockPicture {
 public:
  BlockPicture(ColourDepth depth, BlockSymbols symbols) : depth_(depth), symbols_(symbols) {}

  // Fills `grid` (cols x rows cells) from the picture.
  void paint(const RgbImage& picture, int cols, int rows, CellGrid& grid);

  BlockSymbols symbols() const { return symbols_; }

 private:
  TermColour colour_of(Rgb colour);

  ColourDepth depth_;
  BlockSymbols symbols_;
  std::vector<RegionSums> sums_;  // one row of cells, kept from frame to frame
  std::unordered_map<std::uint32_t, TermColour> nearest_;  // below 24 bits: the mapped colours
};

// The first picture dot of each of `parts` equal spans of `size` dots, and the end.
std::vector<int> equal_spans(int size, int parts);

}  // namespace pcscreen::frontend::terminal
