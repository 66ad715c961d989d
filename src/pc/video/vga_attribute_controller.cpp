// SPDX-License-Identifier: MIT
#include "pc/video/vga_attribute_controller.hpp"

namespace pcscreen::pc {

namespace {

constexpr std::uint8_t kIndexBits = 0x1F;
constexpr std::uint8_t kPaletteCount = 0x10;
constexpr std::uint8_t kPaletteSelectsColourSelect = 0x80;  // mode control bit 7

// The sixteen colours of the PC's colour text modes as 6-bit rgbRGB values (brown is dark
// yellow with the secondary green), the palette a 16-colour mode starts from.
constexpr std::array<std::uint8_t, 16> kPowerOnPalette = {
    0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F};

}  // namespace

VgaAttributeController::VgaAttributeController() {
  for (std::size_t i = 0; i < kPowerOnPalette.size(); ++i)
    regs_[i] = kPowerOnPalette[i];
  regs_[kModeControl] = 0x01;  // graphics, no blink
  regs_[kColourPlaneEnable] = 0x0F;
}

void VgaAttributeController::write_port(std::uint8_t value) {
  if (!expecting_data_) {
    address_ = value & (kIndexBits | kPaletteAddressSource);
    expecting_data_ = true;
    return;
  }
  expecting_data_ = false;
  const std::uint8_t index = address_ & kIndexBits;
  if (index >= kRegisters) return;
  if (index < kPaletteCount && display_enabled()) return;  // the display owns the palette
  regs_[index] = value;
}

std::uint8_t VgaAttributeController::read_data() const {
  const std::uint8_t index = address_ & kIndexBits;
  return index < kRegisters ? regs_[index] : 0xFF;
}

std::uint8_t VgaAttributeController::palette_value(std::uint8_t colour) const {
  const std::uint8_t enabled = colour & regs_[kColourPlaneEnable] & 0x0F;
  return regs_[enabled] & 0x3F;
}

std::uint8_t VgaAttributeController::with_colour_select(std::uint8_t palette) const {
  const std::uint8_t select = regs_[kColourSelect];
  std::uint8_t index = static_cast<std::uint8_t>((select & 0x0C) << 4);
  if ((regs_[kModeControl] & kPaletteSelectsColourSelect) != 0) {
    index |= static_cast<std::uint8_t>(((select & 0x03) << 4) | (palette & 0x0F));
  } else {
    index |= palette & 0x3F;
  }
  return index;
}

std::uint8_t VgaAttributeController::dac_index(std::uint8_t colour) const {
  return with_colour_select(palette_value(colour));
}

std::uint8_t VgaAttributeController::overscan_dac_index() const {
  // The border bypasses the palette and colour select: its register is a whole DAC index.
  return regs_[kOverscan];
}

}  // namespace pcscreen::pc
