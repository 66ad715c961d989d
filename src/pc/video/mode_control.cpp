// SPDX-License-Identifier: MIT
#include "pc/video/mode_control.hpp"

namespace pcscreen::pc {

// Stores written bytes for its accessors to report and acts on none itself; base 3D4h claims ports
// 3D8h and 3D9h, any other base only base + 4.
ModeControl::ModeControl(PortBus& ports, std::uint16_t crtc_base)
    : port_(static_cast<std::uint16_t>(crtc_base + 4)), colour_(crtc_base == 0x3D4) {
  ports.attach(port_, colour_ ? static_cast<std::uint16_t>(port_ + 1) : port_, *this);
}

std::uint8_t ModeControl::in(std::uint16_t) {
  return 0xFF;
}

void ModeControl::out(std::uint16_t port, std::uint8_t value) {
  if (port == port_) {
    value_ = value;
  } else {
    colour_select_ = value;
  }
}

}  // namespace pcscreen::pc
