// SPDX-License-Identifier: MIT
#include "platform/dos.hpp"

namespace pcscreen::platform {

namespace {
// Each service loads its function code into AX and raises interrupt 21h through the door; answers
// are read back from the same Regs object.
constexpr std::uint8_t kDos = 0x21;
}

FarPtr Dos::get_vector(std::uint8_t number) {
  // The function goes in AH, the vector number in AL: vector 10h gives AX 3510h.
  Regs regs{.ax = static_cast<std::uint16_t>(0x3500 | number)};
  door_.interrupt(kDos, regs);
  return {regs.bx, regs.es};
}

void Dos::set_vector(std::uint8_t number, FarPtr routine) {
  Regs regs{.ax = static_cast<std::uint16_t>(0x2500 | number),
            .dx = routine.offset,
            .ds = routine.segment};
  door_.interrupt(kDos, regs);
}

std::uint16_t Dos::desqview_version() {
  Regs regs{.ax = 0x2B01, .cx = 0x4445, .dx = 0x5153};
  door_.interrupt(kDos, regs);
  return regs.al() != 0xFF ? regs.bx : 0;
}

}  // namespace pcscreen::platform
