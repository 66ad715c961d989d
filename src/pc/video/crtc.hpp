// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "pc/core/port_bus.hpp"

namespace pcscreen::pc {

// The CRT controller: an index port and a data port at the adapter's CRTC base (3B4h/3B5h on a
// monochrome card, 3D4h/3D5h on a colour card).
//
// The 6845 of the MDA, CGA and Hercules card decodes its two ports across the whole 3B0h-3B7h or
// 3D0h-3D7h range and lets only the cursor location and light pen registers be read. The EGA
// adds readable start address registers; the VGA and MCGA read every register back, and the VGA
// protects registers 0-7 while bit 7 of register 11h is set. An EGA or VGA answers at 3B4h or
// 3D4h as bit 0 of its miscellaneous output register selects; `colour_select` tells which.
class Crtc : public PortDevice {
 public:
  enum class Model { k6845, kEga, kVga };

  static constexpr std::uint8_t kHorizontalDisplayed = 0x01;
  static constexpr std::uint8_t kOverflow = 0x07;
  static constexpr std::uint8_t kMaxScanLine = 0x09;
  static constexpr std::uint8_t kCursorStart = 0x0A;
  static constexpr std::uint8_t kCursorEnd = 0x0B;
  static constexpr std::uint8_t kStartHigh = 0x0C;
  static constexpr std::uint8_t kStartLow = 0x0D;
  static constexpr std::uint8_t kCursorHigh = 0x0E;
  static constexpr std::uint8_t kCursorLow = 0x0F;
  static constexpr std::uint8_t kVerticalRetraceEnd = 0x11;
  static constexpr std::uint8_t kVerticalDisplayEnd = 0x12;
  static constexpr std::uint8_t kOffset = 0x13;
  static constexpr std::uint8_t kUnderline = 0x14;
  static constexpr std::size_t kRegisters = 0x19;

  // Attaches itself to the port bus: the 6845 at `base` - 4 .. `base` + 3 (even ports index,
  // odd ports data), the EGA and VGA at both 3B4h/3B5h and 3D4h/3D5h.
  Crtc(PortBus& ports, Model model, std::uint16_t base);

  // For an EGA or VGA: true when the colour addresses (3Dxh) are decoded.
  void set_colour_select(std::function<bool()> colour_select) {
    colour_select_ = std::move(colour_select);
  }

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  // --- direct read access for renderers and tests (no port semantics) ---
  Model model() const { return model_; }
  std::uint8_t reg(std::size_t index) const { return index < kRegisters ? regs_[index] : 0; }
  std::uint8_t index() const { return index_; }
  // The port base that currently answers (3B4h or 3D4h).
  std::uint16_t base() const;
  std::uint16_t start_address() const { return word(kStartHigh); }
  std::uint16_t cursor_location() const { return word(kCursorHigh); }
  // Cursor start register in the high byte, cursor end register in the low byte.
  std::uint16_t cursor_shape() const {
    return static_cast<std::uint16_t>((regs_[kCursorStart] << 8) | regs_[kCursorEnd]);
  }
  // Character cells per displayed row of video memory.
  int row_stride() const;

 private:
  std::uint16_t word(std::uint8_t high) const {
    return static_cast<std::uint16_t>((regs_[high] << 8) | regs_[high + 1]);
  }
  bool decodes(std::uint16_t port) const;
  bool readable(std::uint8_t index) const;
  std::size_t register_count() const { return model_ == Model::k6845 ? 0x12 : kRegisters; }

  Model model_;
  std::uint16_t fixed_base_;
  std::function<bool()> colour_select_;
  std::array<std::uint8_t, kRegisters> regs_{};
  std::uint8_t index_ = 0;
};

}  // namespace pcscreen::pc
