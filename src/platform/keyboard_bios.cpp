// SPDX-License-Identifier: MIT
#include "platform/keyboard_bios.hpp"

namespace pcscreen::platform {

namespace {
// Each call puts the function number in AH, raises interrupt 16h and takes the key from AX.
constexpr std::uint8_t kKeyboard = 0x16;
}

std::uint16_t KeyboardBios::read_key() {
  Regs regs{.ax = 0x0000};
  door_.interrupt(kKeyboard, regs);
  return regs.ax;
}

std::optional<std::uint16_t> KeyboardBios::peek_key() {
  Regs regs{.ax = 0x0100};
  door_.interrupt(kKeyboard, regs);
  // AX holds a key only when ZF is clear.
  if (regs.zf()) return std::nullopt;
  return regs.ax;
}

}  // namespace pcscreen::platform
