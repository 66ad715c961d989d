// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/half_blocks.hpp"

#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// The first source dot of each of `parts` equal spans of `size` dots, and the end.
std::vector<int> spans(int size, int parts) {
  // The extra entry lets span i run from edges[i] up to but not including edges[i + 1]: 5 dots in
  // 3 parts give 0, 1, 3, 5. With fewer dots than parts some edges repeat, and paint widens those
  // empty spans to one dot.
  std::vector<int> edges(static_cast<std::size_t>(parts) + 1);
  for (int i = 0; i <= parts; ++i) {
    edges[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(size) * i / parts);
  }
  return edges;
}

}  // namespace

// Below true colour, each distinct RGB value is mapped once and then found in nearest_ under its
// 24-bit key. The entries hold for one depth only, so depth_ must not change while the map has
// any.
TermColour HalfBlockPainter::colour_of(Rgb colour) {
  if (depth_ == ColourDepth::kTrueColour) return term_colour(colour, depth_);
  const std::uint32_t key =
      (std::uint32_t{colour.r} << 16) | (std::uint32_t{colour.g} << 8) | colour.b;
  const auto found = nearest_.find(key);
  if (found != nearest_.end()) return found->second;
  const TermColour mapped = term_colour(colour, depth_);
  nearest_.emplace(key, mapped);
  return mapped;
}

// Works through half rows from the top: an even one is kept in upper, and the odd one after it
// completes the cells of that row. A grid that already has the right size is reused and its cells
// overwritten.
void HalfBlockPainter::paint(const RgbImage& picture, int cols, int rows, CellGrid& grid) {
  if (grid.cols != cols || grid.rows != rows) grid = CellGrid(cols, rows, kUnknownCell);
  if (cols <= 0 || rows <= 0) return;
  if (picture.empty()) {
    std::fill(grid.cells.begin(), grid.cells.end(), blank_cell(term_colour({}, depth_)));
    return;
  }
  const std::vector<int> xs = spans(picture.width(), cols);
  const std::vector<int> ys = spans(picture.height(), rows * 2);
  std::vector<std::uint32_t> sums(static_cast<std::size_t>(cols) * 3);
  std::vector<Rgb> upper(static_cast<std::size_t>(cols));
  for (int half = 0; half < rows * 2; ++half) {
    std::fill(sums.begin(), sums.end(), 0u);
    const int y0 = ys[static_cast<std::size_t>(half)];
    const int y1 = std::max(ys[static_cast<std::size_t>(half) + 1], y0 + 1);
    for (int y = y0; y < y1 && y < picture.height(); ++y) {
      const std::uint8_t* line = picture.row(y);
      for (int c = 0; c < cols; ++c) {
        std::uint32_t* sum = &sums[static_cast<std::size_t>(c) * 3];
        const int x1 =
            std::max(xs[static_cast<std::size_t>(c) + 1], xs[static_cast<std::size_t>(c)] + 1);
        for (int x = xs[static_cast<std::size_t>(c)]; x < x1 && x < picture.width(); ++x) {
          sum[0] += line[x * 3];
          sum[1] += line[x * 3 + 1];
          sum[2] += line[x * 3 + 2];
        }
      }
    }
    // Has to match the lines summed above, clipping included, or the mean would be off; the width
    // below follows the column loop in the same way.
    const int height = std::min(y1, picture.height()) - y0;
    for (int c = 0; c < cols; ++c) {
      const int width = std::min(std::max(xs[static_cast<std::size_t>(c) + 1],
                                          xs[static_cast<std::size_t>(c)] + 1),
                                 picture.width()) -
                        xs[static_cast<std::size_t>(c)];
      // The divisor is the number of dots summed, and adding half of it rounds to nearest: a sum
      // of 7 over 2 dots gives 4.
      const auto dots = static_cast<std::uint32_t>(std::max(1, width * height));
      const std::uint32_t* sum = &sums[static_cast<std::size_t>(c) * 3];
      const Rgb colour{static_cast<std::uint8_t>((sum[0] + dots / 2) / dots),
                       static_cast<std::uint8_t>((sum[1] + dots / 2) / dots),
                       static_cast<std::uint8_t>((sum[2] + dots / 2) / dots)};
      // The upper half cannot be written yet, since a cell needs both of its colours at once.
      if (half % 2 == 0) {
        upper[static_cast<std::size_t>(c)] = colour;
        continue;
      }
      const TermColour top = colour_of(upper[static_cast<std::size_t>(c)]);
      const TermColour bottom = colour_of(colour);
      // The halves are compared after mapping, so two different RGB values that map to the same
      // terminal colour also make a blank.
      grid.at(c, half / 2) = top == bottom ? blank_cell(bottom)
                                           : make_cell(kUpperHalfBlock, top, bottom, false, false);
    }
  }
}

}  // namespace pcscreen::frontend::terminal
