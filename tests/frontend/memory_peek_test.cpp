// SPDX-License-Identifier: MIT
#include "frontend/render/frames/memory_peek.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pcscreen::frontend {
namespace {

struct CellsCase {
  std::uint32_t start;  // the first cell, from the window's base
  int stride;           // cells from row to row
  int columns;
  int rows;
};

void PrintTo(const CellsCase& c, std::ostream* os) {
  *os << c.columns << " x " << c.rows << " from cell " << c.start << ", stride " << c.stride;
}

class TextCells : public testing::TestWithParam<CellsCase> {};

// Each cell is the little-endian word at its address in the window, the addresses wrapping
// round the window's end: rows that stay inside it, rows that cross its end, and rows that
// start past it.
TEST_P(TextCells, AreTheWordsOfTheWindowWrappingAtItsEnd) {
  const CellsCase& c = GetParam();
  constexpr std::uint32_t kBase = 0xB8000, kSize = 0x8000;
  pc::AddressSpace memory;
  for (std::uint32_t i = 0; i < kSize; ++i)
    memory.write8(kBase + i, static_cast<std::uint8_t>(i * 7 + (i >> 8)));
  std::vector<std::uint16_t> cells;
  read_text_cells(memory, kBase, kSize, c.start, c.stride, c.columns, c.rows, cells);
  ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.columns * c.rows));
  for (int row = 0; row < c.rows; ++row) {
    for (int column = 0; column < c.columns; ++column) {
      const std::uint32_t cell = c.start + static_cast<std::uint32_t>(row * c.stride + column);
      const std::uint32_t low = (2 * cell) % kSize, high = (2 * cell + 1) % kSize;
      const auto expected =
          static_cast<std::uint16_t>(memory.read8(kBase + low) | memory.read8(kBase + high) << 8);
      ASSERT_EQ(cells[static_cast<std::size_t>(row * c.columns + column)], expected)
          << "row " << row << " column " << column;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, TextCells,
                         testing::Values(CellsCase{0, 80, 80, 25}, CellsCase{1000, 80, 80, 50},
                                         CellsCase{0x4000 - 1000, 80, 80, 25},
                                         CellsCase{0x4000 - 41, 80, 80, 2},
                                         CellsCase{0x4000 + 100, 132, 132, 3},
                                         CellsCase{7, 90, 80, 30}));

}  // namespace
}  // namespace pcscreen::frontend
