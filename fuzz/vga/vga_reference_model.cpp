// SPDX-License-Identifier: MIT
#include "vga/vga_reference_model.hpp"

namespace pcscreen::fuzz {

namespace {

// Graphics controller registers.
constexpr std::uint8_t kSetReset = 0, kEnableSetReset = 1, kColourCompare = 2, kRotate = 3,
                       kReadMap = 4, kMode = 5, kMisc = 6, kColourDontCare = 7, kBitMask = 8;
constexpr std::uint8_t kMapMask = 2;

std::uint8_t expand(bool bit) {
  return bit ? 0xFF : 0x00;
}

}  // namespace

VgaReferenceModel::VgaReferenceModel() {
  for (auto& plane : planes_)
    plane.assign(0x10000, 0);
  // Mode 12h: write mode 0, read mode 0, replace, no rotation, bit mask FFh, colour don't care
  // 0Fh, graphics with the 64 KiB window at A0000h; all planes enabled, planar addressing.
  graphics_ = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05, 0x0F, 0xFF};
  sequencer_ = {0x03, 0x01, 0x0F, 0x00, 0x06};
}

std::uint8_t VgaReferenceModel::graphics_bits(std::uint8_t index) {
  static constexpr std::array<std::uint8_t, 9> bits{0x0F, 0x0F, 0x0F, 0x1F, 0x03,
                                                    0x7B, 0x0F, 0x0F, 0xFF};
  return index < bits.size() ? bits[index] : 0;
}

std::uint8_t VgaReferenceModel::sequencer_bits(std::uint8_t index) {
  static constexpr std::array<std::uint8_t, 5> bits{0x03, 0x3D, 0x0F, 0x3F, 0x0E};
  return index < bits.size() ? bits[index] : 0;
}

void VgaReferenceModel::write_graphics(std::uint8_t index, std::uint8_t value) {
  if (index < graphics_.size()) graphics_[index] = value;
}

void VgaReferenceModel::write_sequencer(std::uint8_t index, std::uint8_t value) {
  if (index < sequencer_.size()) sequencer_[index] = value;
}

std::uint8_t VgaReferenceModel::graphics(std::uint8_t index) const {
  return index < graphics_.size() ? graphics_[index] & graphics_bits(index) : 0;
}

std::uint8_t VgaReferenceModel::sequencer(std::uint8_t index) const {
  return index < sequencer_.size() ? sequencer_[index] & sequencer_bits(index) : 0;
}

// The window answers at A0000h when the RAM is enabled (misc output bit 1) and the memory map
// (graphics controller 6, bits 2-3) is 0 (A0000h, 128 KiB) or 1 (A0000h, 64 KiB).
bool VgaReferenceModel::decoded() const {
  return (misc_output_ & 0x02) != 0 && ((graphics_[kMisc] >> 2) & 3) <= 1;
}

std::uint8_t VgaReferenceModel::read(std::uint16_t offset) {
  if (!decoded()) return 0xFF;  // nothing drives the bus
  for (unsigned p = 0; p < 4; ++p)
    latches_[p] = planes_[p][offset];
  if ((graphics_[kMode] & 0x08) == 0) return latches_[graphics_[kReadMap] & 3];
  // Read mode 1: a 1 for every pixel whose colour matches the compare colour in the planes
  // that "colour don't care" includes.
  std::uint8_t result = 0;
  for (int bit = 0; bit < 8; ++bit) {
    bool match = true;
    for (unsigned p = 0; p < 4; ++p) {
      if ((graphics_[kColourDontCare] >> p & 1) == 0) continue;
      const bool pixel = (latches_[p] >> bit & 1) != 0;
      const bool wanted = (graphics_[kColourCompare] >> p & 1) != 0;
      if (pixel != wanted) match = false;
    }
    if (match) result = static_cast<std::uint8_t>(result | (1 << bit));
  }
  return result;
}

void VgaReferenceModel::write(std::uint16_t offset, std::uint8_t value) {
  if (!decoded()) return;
  const unsigned rotation = graphics_[kRotate] & 7;
  const unsigned function = (graphics_[kRotate] >> 3) & 3;  // replace, AND, OR, XOR
  const auto rotated = static_cast<std::uint8_t>((value >> rotation) | (value << (8 - rotation)));
  const unsigned mode = graphics_[kMode] & 3;
  const std::uint8_t map_mask = sequencer_[kMapMask] & 0x0F;
  std::uint8_t mask = graphics_[kBitMask];
  if (mode == 3) mask = static_cast<std::uint8_t>(mask & rotated);
  for (unsigned p = 0; p < 4; ++p) {
    if ((map_mask >> p & 1) == 0) continue;
    const std::uint8_t latch = latches_[p];
    if (mode == 1) {  // the latches, unchanged
      planes_[p][offset] = latch;
      continue;
    }
    std::uint8_t data = 0;
    switch (mode) {
      case 0:
        data = (graphics_[kEnableSetReset] >> p & 1) != 0
                   ? expand((graphics_[kSetReset] >> p & 1) != 0)
                   : rotated;
        break;
      case 2:
        data = expand((value >> p & 1) != 0);
        break;
      default:  // 3
        data = expand((graphics_[kSetReset] >> p & 1) != 0);
        break;
    }
    switch (function) {
      case 1:
        data = static_cast<std::uint8_t>(data & latch);
        break;
      case 2:
        data = static_cast<std::uint8_t>(data | latch);
        break;
      case 3:
        data = static_cast<std::uint8_t>(data ^ latch);
        break;
      default:
        break;
    }
    planes_[p][offset] = static_cast<std::uint8_t>((data & mask) | (latch & ~mask));
  }
}

}  // namespace pcscreen::fuzz
