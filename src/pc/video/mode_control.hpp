// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/port_bus.hpp"

namespace pcscreen::pc {

// The mode control register of the MDA, CGA, Hercules card and MCGA at CRTC base + 4 (3B8h or
// 3D8h), and on colour cards the colour select register beside it (3D9h). Both are write-only:
// reads float. Bit 5 of mode control enables blinking; while it is clear, attribute bit 7
// selects a bright background instead.
class ModeControl : public PortDevice {
 public:
  static constexpr std::uint8_t kBlinkEnable = 0x20;
  static constexpr std::uint8_t kVideoEnable = 0x08;

  ModeControl(PortBus& ports, std::uint16_t crtc_base);

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  std::uint16_t port() const { return port_; }
  std::uint8_t value() const { return value_; }
  std::uint8_t colour_select() const { return colour_select_; }
  bool blink_enabled() const { return (value_ & kBlinkEnable) != 0; }

 private:
  std::uint16_t port_;
  bool colour_;
  std::uint8_t value_ = 0;
  std::uint8_t colour_select_ = 0;
};

}  // namespace pcscreen::pc
