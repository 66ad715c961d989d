// SPDX-License-Identifier: MIT
#include "frontend/render/recovery/cell_dots.hpp"

#include <array>

namespace pcscreen::frontend {
namespace {

// A plane byte's eight bits as the low bit of eight bytes, bit 7 in byte 0.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
  // The table is built at compile time, so reading a frame does four lookups per word and no loop
  // over bits.
  std::array<std::uint64_t, 256> table{};
  for (unsigned value = 0; value < 256; ++value) {
    for (unsigned dot = 0; dot < 8; ++dot) {
      // Bit 7 is the leftmost dot: 0x80 sets bit 0 of the entry, 0x01 sets bit 56.
      if (((value >> (7 - dot)) & 1u) != 0) table[value] |= std::uint64_t{1} << (8 * dot);
    }
  }
  return table;
}();

}  // namespace

bool read_cell_dots(const PlanarFrame& frame, CellDots& out) {
  if (frame.dot_width != 1 || frame.lines_per_memory_line != 1 || frame.words_per_line <= 0) {
    return false;
  }
  out.columns = frame.words_per_line;
  out.lines = frame.memory_lines();
  out.words.resize(static_cast<std::size_t>(out.columns) * static_cast<std::size_t>(out.lines));
  // Both sizes bound the loop, so a frame with fewer words than its layout needs is not read past
  // its end.
  for (std::size_t i = 0; i < out.words.size() && i < frame.words.size(); ++i) {
    const std::uint32_t planes = frame.words[i];
    // Spread bytes are 0 or 1, so shifting by the plane number cannot spill into the next dot: the
    // word 0x80008080 has planes 0, 1 and 3 set at the left, making byte 0 equal 1 + 2 + 8 = 11.
    out.words[i] = kSpread[planes & 0xFF] | kSpread[(planes >> 8) & 0xFF] << 1 |
                   kSpread[(planes >> 16) & 0xFF] << 2 | kSpread[planes >> 24] << 3;
  }
  return true;
}

}  // namespace pcscreen::frontend
