// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

// Software interrupts into a machine through its door, as a program issues them.
namespace pcscreen::pc::test_calls {

using platform::Regs;

// Wraps interrupt calls for tests: the registers are taken by value, passed to the machine's
// handler and returned as it left them, and the video, DOS and keyboard helpers only choose the
// vector.
inline Regs call(Machine& m, std::uint8_t vector, Regs regs) {
  m.interrupt(vector, regs);
  return regs;
}
inline Regs video(Machine& m, Regs regs) {
  return call(m, 0x10, regs);
}
inline Regs dos(Machine& m, Regs regs) {
  return call(m, 0x21, regs);
}
inline Regs keyboard(Machine& m, Regs regs) {
  return call(m, 0x16, regs);
}

// The mode number fills AL and leaves AH at 0, the function that sets a mode.
inline void set_mode(Machine& m, std::uint8_t mode) {
  video(m, Regs{.ax = mode});
}
inline void set_cursor_shape(Machine& m, std::uint16_t shape) {
  video(m, Regs{.ax = 0x0100, .cx = shape});
}
// DH takes the row and DL the column, so row 7, column 12 becomes 0x070C.
inline void set_cursor(Machine& m, std::uint8_t row, std::uint8_t col) {
  video(m, Regs{.ax = 0x0200, .bx = 0, .dx = static_cast<std::uint16_t>((row << 8) | col)});
}
inline Regs read_cursor(Machine& m) {
  return video(m, Regs{.ax = 0x0300, .bx = 0});
}
inline Regs get_mode(Machine& m) {
  return video(m, Regs{.ax = 0x0F00});
}
inline void set_blink(Machine& m, bool blink) {
  video(m, Regs{.ax = 0x1003, .bx = static_cast<std::uint16_t>(blink ? 1 : 0)});
}

}  // namespace pcscreen::pc::test_calls
