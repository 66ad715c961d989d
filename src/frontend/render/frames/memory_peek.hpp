// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "pc/core/address_space.hpp"

namespace pcscreen::frontend {

// A byte of RAM or ROM as the display sees it, without going through any device; FFh where
// nothing answers, as on an empty bus.
inline std::uint8_t peek8(const pc::AddressSpace& memory, std::uint32_t linear) {
  const auto bytes = memory.const_span(linear & (pc::AddressSpace::kSize - 1), 1);
  return bytes.empty() ? 0xFF : bytes[0];
}

inline std::uint16_t peek16(const pc::AddressSpace& memory, std::uint32_t linear) {
  return static_cast<std::uint16_t>(peek8(memory, linear) | (peek8(memory, linear + 1) << 8));
}

// The cells of a text screen, `columns` x `rows` from the cell at `start`, `stride` cells from
// row to row, in a text window of `size` bytes (a power of two) at `base` whose addresses
// wrap: read through one view of the window where it is RAM, byte by byte otherwise.
inline void read_text_cells(const pc::AddressSpace& memory, std::uint32_t base, std::uint32_t size,
                            std::uint32_t start, int stride, int columns, int rows,
                            std::vector<std::uint16_t>& cells) {
  cells.resize(static_cast<std::size_t>(std::max(columns, 0)) *
               static_cast<std::size_t>(std::max(rows, 0)));
  const std::span<const std::uint8_t> window = memory.const_span(base, size);
  std::size_t at = 0;
  for (int row = 0; row < rows; ++row) {
    const std::uint32_t first = start + static_cast<std::uint32_t>(row * stride);
    const std::uint32_t first_offset = (first * 2) & (size - 1);
    const auto row_bytes = static_cast<std::uint32_t>(std::max(columns, 0)) * 2;
    if constexpr (std::endian::native == std::endian::little) {
      // A row that does not wrap round the window is its bytes as they stand.
      if (!window.empty() && first_offset + row_bytes <= size) {
        std::memcpy(cells.data() + at, window.data() + first_offset, row_bytes);
        at += static_cast<std::size_t>(std::max(columns, 0));
        continue;
      }
    }
    for (int column = 0; column < columns; ++column, ++at) {
      const std::uint32_t cell = start + static_cast<std::uint32_t>(row * stride + column);
      const std::uint32_t offset = (cell * 2) & (size - 1);
      cells[at] = window.empty() ? peek16(memory, base + offset)
                                 : static_cast<std::uint16_t>(
                                       window[offset] | (window[(offset + 1) & (size - 1)] << 8));
    }
  }
}

// The BIOS data area, 0040:0000.
inline constexpr std::uint32_t kBiosData = 0x400;
inline constexpr std::uint16_t kBiosRowsMinusOne = 0x84;
inline constexpr std::uint16_t kBiosCharHeight = 0x85;

}  // namespace pcscreen::frontend
