// SPDX-License-Identifier: MIT
#include "screen/cell_image.hpp"

#include <cstring>
#include <vector>

namespace pcscreen::screen {

// Moves runs of cells between host memory and 16-bit values, working in place when the door grants
// a direct view and otherwise through a byte buffer and one bulk door call. Bounds are not checked
// here, so callers clip the run with inside() first. Empty runs return at once, so an empty view
// afterwards means the door refused it.
void CellImage::read(std::uint32_t index, std::span<std::uint16_t> out) {
  if (out.empty()) return;
  std::span<std::uint8_t> bytes = direct(index, static_cast<std::uint32_t>(out.size()));
  std::vector<std::uint8_t> copy;
  if (bytes.empty()) {
    copy.resize(out.size() * 2);
    door_.read_bytes(at(index), copy);
    bytes = copy;
  }
  for (std::size_t k = 0; k < out.size(); ++k)
    out[k] = load_cell(&bytes[k * 2]);
}

void CellImage::write(std::uint32_t index, std::span<const std::uint16_t> cells) {
  if (cells.empty()) return;
  if (std::span<std::uint8_t> bytes = direct(index, static_cast<std::uint32_t>(cells.size()));
      !bytes.empty()) {
    for (std::size_t k = 0; k < cells.size(); ++k)
      store_cell(&bytes[k * 2], cells[k]);
    return;
  }
  std::vector<std::uint8_t> copy(cells.size() * 2);
  for (std::size_t k = 0; k < cells.size(); ++k)
    store_cell(&copy[k * 2], cells[k]);
  door_.write_bytes(at(index), copy);
}

void CellImage::fill(std::uint32_t index, std::uint32_t count, std::uint16_t cell) {
  if (count == 0) return;
  const auto low = static_cast<std::uint8_t>(cell & 0xFF);
  const auto high = static_cast<std::uint8_t>(cell >> 8);
  std::span<std::uint8_t> bytes = direct(index, count);
  // Declared outside the branch because `bytes` may point into it until the end.
  std::vector<std::uint8_t> copy;
  if (bytes.empty()) {
    copy.resize(std::size_t{count} * 2);
    bytes = copy;
  }
  // memset repeats one byte, so both halves must match: 2020h qualifies, 0720h does not.
  if (low == high) {
    std::memset(bytes.data(), low, bytes.size());  // a blank mirror is all zeros
  } else {
    for (std::size_t k = 0; k < bytes.size(); k += 2) {
      bytes[k] = low;
      bytes[k + 1] = high;
    }
  }
  // With a direct view `copy` stays empty and the cells are already in place.
  if (!copy.empty()) door_.write_bytes(at(index), copy);
}

}  // namespace pcscreen::screen
