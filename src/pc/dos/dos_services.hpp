// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/machine_config.hpp"
#include "pc/core/machine_core.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {

// DOS as far as a resident program meets it: interrupt 21h functions 25h (set vector), 35h
// (get vector), 2Ah/2Bh (get and set the date), 30h (version), and DESQview's presence test,
// which DESQview answers by hooking the set-date call: 2B01h with CX 4445h and DX 5153h returns
// AL FFh (an invalid date) without it and the DESQview version in BX with it.
//
// Ctrl+C: when DOS sees the character at the head of the key buffer it removes it and issues
// interrupt 23h. Its own handler there ends the program, which ends the run with a fault.
class DosServices {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint8_t kVector = 0x21;
  static constexpr std::uint8_t kCtrlCVector = 0x23;

  DosServices(MachineCore& core, const MachineConfig::Desqview& desqview);

  void install();
  void service(platform::Regs& regs);
  // DOS's look at the keyboard for Ctrl+C (through INT 16h, as its console driver reads).
  void check_ctrl_c();

 private:
  void set_date(platform::Regs& regs);

  MachineCore& core_;
  MachineConfig::Desqview desqview_;
  std::uint16_t year_ = 1992;
  std::uint8_t month_ = 1;
  std::uint8_t day_ = 1;
};

}  // namespace pcscreen::pc
