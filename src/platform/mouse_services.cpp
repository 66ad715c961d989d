// SPDX-License-Identifier: MIT
#include "platform/mouse_services.hpp"

namespace pcscreen::platform {

namespace {
// Each operation builds a fresh Regs with its function number in AX and passes it to call(), which
// raises interrupt 33h.
constexpr std::uint8_t kMouse = 0x33;
}

// Works on its own copy of the registers and returns it as the interrupt left it; operations
// without a result drop it.
Regs MouseServices::call(Regs regs) {
  door_.interrupt(kMouse, regs);
  return regs;
}

Regs MouseServices::reset() {
  return call(Regs{.ax = 0x0000});
}
void MouseServices::show_cursor() {
  call(Regs{.ax = 0x0001});
}
void MouseServices::hide_cursor() {
  call(Regs{.ax = 0x0002});
}
Regs MouseServices::read_state() {
  return call(Regs{.ax = 0x0003});
}

void MouseServices::set_position(std::uint16_t x, std::uint16_t y) {
  call(Regs{.ax = 0x0004, .cx = x, .dx = y});
}

void MouseServices::set_graphics_cursor(std::int16_t hot_x, std::int16_t hot_y, FarPtr masks) {
  // The casts keep the bits of a negative hot spot: -1 travels as FFFFh.
  call(Regs{.ax = 0x0009,
            .bx = static_cast<std::uint16_t>(hot_x),
            .cx = static_cast<std::uint16_t>(hot_y),
            .dx = masks.offset,
            .es = masks.segment});
}

void MouseServices::set_text_cursor(std::uint16_t screen_mask, std::uint16_t cursor_mask) {
  call(Regs{.ax = 0x000A, .bx = 0, .cx = screen_mask, .dx = cursor_mask});
}

}  // namespace pcscreen::platform
