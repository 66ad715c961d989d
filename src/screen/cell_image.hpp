// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pcscreen/far_ptr.hpp"
#include "platform/door.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

// A Cell in memory: character in the low byte, hardware attribute in the high byte.
inline std::uint16_t load_cell(const std::uint8_t* bytes) {
  return static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8));
}
inline void store_cell(std::uint8_t* bytes, std::uint16_t cell) {
  bytes[0] = static_cast<std::uint8_t>(cell & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(cell >> 8);
}
inline std::uint16_t make_cell(std::uint8_t character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(character | (attribute << 8));
}

// One of the two screen images in host memory, addressed by cell index (row x max_cols + col).
// A missing image has no cells. Every access is confined to the image: callers clip their runs
// with `inside`, so nothing is read or written through a null pointer or past the block.
class CellImage {
 public:
  CellImage(platform::Door& door, FarPtr base, std::uint32_t cells)
      : door_(door), base_(base), cells_(base.is_null() ? 0 : cells) {}

  bool exists() const { return cells_ != 0; }
  std::uint32_t cells() const { return cells_; }

  // How many of the `wanted` cells from `index` on lie inside the image; 0 when `wanted` is
  // not positive. Cells run on in index order, so a run may pass the end of an image row.
  std::uint32_t inside(std::uint64_t index, std::int64_t wanted) const {
    if (wanted <= 0 || index >= cells_) return 0;
    const std::uint64_t room = cells_ - index;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(wanted) < room ? wanted : room);
  }

  FarPtr at(std::uint32_t index) const { return base_.plus(index * 2u); }

  // A direct view of `count` cells from `index` on, or empty when the door refuses one.
  std::span<std::uint8_t> direct(std::uint32_t index, std::uint32_t count) {
    return door_.ram_span(at(index), std::size_t{count} * 2u);
  }

  // Bulk transfers of cells inside the image (the caller has clipped them).
  void read(std::uint32_t index, std::span<std::uint16_t> out);
  void write(std::uint32_t index, std::span<const std::uint16_t> cells);
  void fill(std::uint32_t index, std::uint32_t count, std::uint16_t cell);
  void read_bytes(std::uint32_t index, std::span<std::uint8_t> out) {
    door_.read_bytes(at(index), out);
  }
  void write_bytes(std::uint32_t index, std::span<const std::uint8_t> bytes) {
    door_.write_bytes(at(index), bytes);
  }

 private:
  platform::Door& door_;
  FarPtr base_;
  std::uint32_t cells_;
};

// The screen images as they stand: max_rows x max_cols cells each, or none while the pointer
// is null (before start-up, after shutdown, or after a failed allocation).
inline std::uint32_t image_cells(const driver::DriverState& state) {
  return std::uint32_t{state.display.max_cols} * state.display.max_rows;
}
inline CellImage shadow_image(driver::DriverState& state) {
  return CellImage(state.pc.door, state.life.shadow, image_cells(state));
}
inline CellImage mirror_image(driver::DriverState& state) {
  return CellImage(state.pc.door, state.life.mirror, image_cells(state));
}

}  // namespace pcscreen::screen
