// SPDX-License-Identifier: MIT
#include "pc/video/vga_dac.hpp"

namespace pcscreen::pc {

namespace {

constexpr std::uint8_t kComponentBits = 0x3F;

}  // namespace

// The table a 16-colour mode set loads: the 64 EGA colours first, so that palette values
// mean the same on both adapters before any mode is set.
VgaDac::VgaDac() : entries_(ega_dac_table()) {}

void VgaDac::set_read_index(std::uint8_t index) {
  read_index_ = index;
  component_ = 0;
  reading_ = true;
}

void VgaDac::set_write_index(std::uint8_t index) {
  write_index_ = index;
  component_ = 0;
  reading_ = false;
}

void VgaDac::write_data(std::uint8_t value) {
  pending_[component_] = value & kComponentBits;
  if (++component_ < 3) return;
  component_ = 0;
  entries_[write_index_] = DacColour{pending_[0], pending_[1], pending_[2]};
  ++write_index_;
}

std::uint8_t VgaDac::read_data() {
  const DacColour& colour = entries_[read_index_];
  const std::uint8_t value = component_ == 0   ? colour.red
                             : component_ == 1 ? colour.green
                                               : colour.blue;
  if (++component_ == 3) {
    component_ = 0;
    ++read_index_;
  }
  return value;
}

void VgaDac::set_entry(std::uint8_t index, DacColour colour) {
  entries_[index] = DacColour{static_cast<std::uint8_t>(colour.red & kComponentBits),
                              static_cast<std::uint8_t>(colour.green & kComponentBits),
                              static_cast<std::uint8_t>(colour.blue & kComponentBits)};
}

}  // namespace pcscreen::pc
