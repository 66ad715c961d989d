// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// A RegionBlock in a host block: width and height words, then the cells row by row.
struct RegionBlockLayout {
  static constexpr std::uint16_t kWidth = 0;
  static constexpr std::uint16_t kHeight = 2;
  static constexpr std::uint16_t kCells = 4;
  // The largest block the host's alloc can be asked for (its size is one word).
  static constexpr std::uint32_t kLargestBlock = 0xFFFF;
};

// Cells a block of this width and height holds: none unless both are positive.
std::uint32_t region_cells(std::int16_t width, std::int16_t height);

// Saves the rectangle into a new block from the host's alloc and writes its far pointer
// through `block_out`: null when the host has no block of that size, or when the size does
// not fit the one word alloc takes. Cells of the rectangle outside the image are saved as
// 0000h. With a null `block_out` there is nowhere to hand a block, and none is taken.
void save_region(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                 std::int16_t width, std::int16_t height, FarPtr block_out);

// Puts the block's cells back at (col, row), refreshes them and gives the block back to the
// host. A null block is ignored.
void restore_region(driver::DriverState& state, FarPtr block, std::uint16_t col, std::uint16_t row);

}  // namespace pcscreen::screen
