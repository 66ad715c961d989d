// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/block_picture.hpp"

#include <algorithm>

namespace pcscreen::frontend::terminal {

// Returns parts + 1 edges; span i runs from edges[i] up to, but not including, edges[i + 1]. Ten
// dots in 4 parts give 0, 2, 5, 7, 10. With more parts than dots some spans are empty: 2 dots in 4
// parts give 0, 0, 1, 1, 2. `parts` must be at least 1, since it is the divisor.
std::vector<int> equal_spans(int size, int parts) {
  std::vector<int> edges(static_cast<std::size_t>(parts) + 1);
  for (int i = 0; i <= parts; ++i) {
    edges[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(size) * i / parts);
  }
  return edges;
}

// Below true colour, each distinct colour is mapped once and then looked up. The entries stay
// valid because depth_ is set only in the constructor.
TermColour BlockPicture::colour_of(Rgb colour) {
  if (depth_ == ColourDepth::kTrueColour) return term_colour(colour, depth_);
  // The key packs the colour as 0xRRGGBB: (255, 128, 0) becomes 0xFF8000.
  const std::uint32_t key =
      (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
  const auto found = nearest_.find(key);
  if (found != nearest_.end()) return found->second;
  const TermColour mapped = term_colour(colour, depth_);
  nearest_.emplace(key, mapped);
  return mapped;
}

void BlockPicture::paint(const RgbImage& picture, int cols, int rows, CellGrid& grid) {
  if (grid.cols != cols || grid.rows != rows) grid = CellGrid(cols, rows, kUnknownCell);
  // Also keeps a zero count from reaching the division in equal_spans.
  if (cols <= 0 || rows <= 0) return;
  if (picture.empty()) {
    std::fill(grid.cells.begin(), grid.cells.end(), blank_cell(term_colour({}, depth_)));
    return;
  }
  const int across = regions_across(symbols_);
  const int down = regions_down(symbols_);
  const std::vector<int> xs = equal_spans(picture.width(), cols);
  const std::vector<int> ys = equal_spans(picture.height(), rows);
  // Which region across its cell each column of dots falls in, and the cell.
  std::vector<int> cell_of(static_cast<std::size_t>(picture.width()));
  std::vector<int> region_of(static_cast<std::size_t>(picture.width()));
  for (int c = 0; c < cols; ++c) {
    const int x0 = xs[static_cast<std::size_t>(c)];
    const int width = xs[static_cast<std::size_t>(c) + 1] - x0;
    for (int x = x0; x < x0 + width; ++x) {
      cell_of[static_cast<std::size_t>(x)] = c;
      // An empty span never enters this loop, so width is not 0 here. Five dots over two regions
      // give 0, 0, 0, 1, 1.
      region_of[static_cast<std::size_t>(x)] = (x - x0) * across / width;
    }
  }
  sums_.resize(static_cast<std::size_t>(cols));
  for (int row = 0; row < rows; ++row) {
    std::fill(sums_.begin(), sums_.end(), RegionSums{});
    // A terminal taller than the picture has rows of no lines: they take the nearest line.
    const int y0 = std::min(ys[static_cast<std::size_t>(row)], picture.height() - 1);
    // At least one line, which keeps the division by height below valid. Two lines over 4 rows
    // give edges 0, 0, 1, 1, 2, so each line is used by two rows.
    const int height = std::max(ys[static_cast<std::size_t>(row) + 1], y0 + 1) - y0;
    for (int y = y0; y < y0 + height; ++y) {
      const int band = (y - y0) * down / height * across;
      const std::uint8_t* line = picture.row(y);
      for (int x = 0; x < picture.width(); ++x) {
        sums_[static_cast<std::size_t>(cell_of[static_cast<std::size_t>(x)])].add(
            band + region_of[static_cast<std::size_t>(x)], line + 3 * x);
      }
    }
    for (int col = 0; col < cols; ++col) {
      // A terminal wider than the picture has columns of no dots: they show the cell of the
      // nearest dot.
      const int c = xs[static_cast<std::size_t>(col) + 1] > xs[static_cast<std::size_t>(col)]
                        ? col
                        : cell_of[static_cast<std::size_t>(
                              std::min(xs[static_cast<std::size_t>(col)], picture.width() - 1))];
      // With 2 dots over 4 columns, column 0 has no dots and takes the sums of column 1, which
      // holds dot 0.
      const BlockCell block = choose_block(sums_[static_cast<std::size_t>(c)], symbols_);
      const TermColour fg = colour_of(block.fg);
      const TermColour bg = colour_of(block.bg);
      // Compared after mapping, because two different picture colours can become the same terminal
      // colour.
      grid.at(col, row) = block.symbol == U' ' || fg == bg
                              ? blank_cell(bg)
                              : make_cell(block.symbol, fg, bg, false, false);
    }
  }
}

}  // namespace pcscreen::frontend::terminal
