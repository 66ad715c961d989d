// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "pc/video/bios/default_palettes.hpp"

namespace pcscreen::pc {

// The VGA's 256 colour registers and their ports: 3C6h pixel mask, 3C7h read index (write) and
// state (read), 3C8h write index, 3C9h data in red, green, blue order.
//
// Like the hardware, the DAC keeps one component counter: three data writes after a write
// index fill one register and step to the next; three data reads after a read index do the
// same for reading.
class VgaDac {
 public:
  static constexpr std::size_t kEntries = 256;

  VgaDac();

  void set_read_index(std::uint8_t index);                   // 3C7h write
  void set_write_index(std::uint8_t index);                  // 3C8h write
  std::uint8_t write_index() const { return write_index_; }  // 3C8h read
  // 3C7h read: 00b after a write index, 11b after a read index.
  std::uint8_t state() const { return reading_ ? 0x03 : 0x00; }
  void write_data(std::uint8_t value);  // 3C9h write
  std::uint8_t read_data();             // 3C9h read

  std::uint8_t pixel_mask() const { return pixel_mask_; }
  void set_pixel_mask(std::uint8_t mask) { pixel_mask_ = mask; }

  DacColour entry(std::uint8_t index) const { return entries_[index]; }
  void set_entry(std::uint8_t index, DacColour colour);

 private:
  std::array<DacColour, kEntries> entries_{};
  std::array<std::uint8_t, 3> pending_{};
  std::uint8_t read_index_ = 0;
  std::uint8_t write_index_ = 0;
  std::uint8_t component_ = 0;
  bool reading_ = false;
  std::uint8_t pixel_mask_ = 0xFF;
};

}  // namespace pcscreen::pc
