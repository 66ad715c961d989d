// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcscreen::pc {

// The attribute controller: sixteen palette registers, mode control, overscan, colour plane
// enable, pixel panning and colour select, all behind the one address/data port 3C0h.
//
// A flip-flop decides whether a byte written to 3C0h is an index or data; it starts at index,
// flips on every write and returns to index when input status 1 is read. Bit 5 of the index
// byte is the palette address source: while it is 0 the processor owns the palette (the
// screen shows no picture); while it is 1 the display owns it and palette writes are lost.
class VgaAttributeController {
 public:
  static constexpr std::size_t kRegisters = 0x15;
  static constexpr std::uint8_t kModeControl = 0x10;
  static constexpr std::uint8_t kOverscan = 0x11;
  static constexpr std::uint8_t kColourPlaneEnable = 0x12;
  static constexpr std::uint8_t kPixelPanning = 0x13;
  static constexpr std::uint8_t kColourSelect = 0x14;
  static constexpr std::uint8_t kPaletteAddressSource = 0x20;

  VgaAttributeController();

  void write_port(std::uint8_t value);               // 3C0h
  std::uint8_t address() const { return address_; }  // 3C0h read: index and source bit
  std::uint8_t read_data() const;  // 3C1h: the indexed register, flip-flop unchanged
  void reset_flip_flop() { expecting_data_ = false; }
  bool expecting_data() const { return expecting_data_; }
  bool display_enabled() const { return (address_ & kPaletteAddressSource) != 0; }

  std::uint8_t reg(std::size_t index) const { return index < kRegisters ? regs_[index] : 0; }
  // Direct register store for reset; the palette write protection does not apply.
  void set_reg(std::size_t index, std::uint8_t value) {
    if (index < kRegisters) regs_[index] = value;
  }

  // A 4-bit pixel or attribute colour through colour plane enable and its palette register:
  // the 6-bit palette value (an EGA colour, or the low bits of a VGA DAC index).
  std::uint8_t palette_value(std::uint8_t colour) const;
  // The same colour as the 8-bit DAC index a VGA forms with the colour select register.
  std::uint8_t dac_index(std::uint8_t colour) const;
  // The border's DAC index: on a VGA the overscan register is the whole 8-bit index.
  std::uint8_t overscan_dac_index() const;

 private:
  std::uint8_t with_colour_select(std::uint8_t palette) const;

  std::array<std::uint8_t, kRegisters> regs_{};
  std::uint8_t address_ = kPaletteAddressSource;
  bool expecting_data_ = false;
};

}  // namespace pcscreen::pc
