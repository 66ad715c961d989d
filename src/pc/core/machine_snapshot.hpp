// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace pcscreen::pc {

class Machine;
class MachineCore;
class Vga;
class DisplayStatus;
class VideoBios;
class Keyboard;
class DosServices;
class MouseDriver;
class Speaker;

// Everything that changes in a machine while it runs (memory, the CPU side's clock, trace,
// interrupt state and bound routines, every device and firmware record), taken once and put
// back as often as wanted. Restoring costs about one copy of the address space and the VGA
// planes, far less than building and booting a new machine, so that fuzzers and tests can start
// every run from the same fresh PC.
//
// What never changes after power-on (the configuration, the wiring of ports and memory
// windows, the routines bound before the snapshot) is not copied: a snapshot goes back only
// into the machine it was taken from. Routines bound after it are forgotten by the restore, and
// routines forgotten by the restore of an earlier snapshot come back.
//
// Each device class names MachineSnapshot a friend; a new member that changes at run time
// belongs in that class's list in machine_snapshot.cpp.
class MachineSnapshot {
 public:
  explicit MachineSnapshot(Machine& machine);
  ~MachineSnapshot();
  MachineSnapshot(MachineSnapshot&&) noexcept;
  MachineSnapshot& operator=(MachineSnapshot&&) noexcept;

  // Puts `machine` back into the state of the snapshot. Throws std::logic_error for a machine
  // other than the one it was taken from.
  void restore(Machine& machine) const;

 private:
  struct State;

  // Each returns references to the members of one class that change at run time.
  static auto core_members(MachineCore& core);
  static auto vga_members(Vga& vga);
  static auto status_members(DisplayStatus& status);
  static auto video_bios_members(VideoBios& bios);
  static auto keyboard_members(Keyboard& keyboard);
  static auto dos_members(DosServices& dos);
  static auto mouse_members(MouseDriver& mouse);
  static auto speaker_members(Speaker& speaker);
  static State save(Machine& machine);
  static void put_back(Machine& machine, const State& state);

  const Machine* source_;
  std::unique_ptr<State> state_;
};

}  // namespace pcscreen::pc
