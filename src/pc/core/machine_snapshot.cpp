// SPDX-License-Identifier: MIT
#include "pc/core/machine_snapshot.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/core/member_copy.hpp"
#include "pc/dos/dos_services.hpp"
#include "pc/keyboard/keyboard.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "pc/sound/speaker.hpp"
#include "pc/video/bios/video_bios.hpp"
#include "pc/video/crtc.hpp"
#include "pc/video/display_status.hpp"
#include "pc/video/mode_control.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc {

// Copies the run-time state of a machine into plain values and writes it back into that same
// machine. Each of the member functions here ties references to the changing members of one class,
// and that one list serves both directions: save reads through it into a Copy, put_back assigns
// through it. A member of these classes left out of its list is therefore neither saved nor
// restored. The constructor runs save once; restore checks the machine and runs put_back, which
// only reads the State, so it can be repeated.
auto MachineSnapshot::core_members(MachineCore& c) {
  return std::tie(c.trace_, c.clock_, c.next_firmware_offset_, c.next_bound_offset_,
                  c.interrupts_enabled_, c.hardware_depth_, c.depth_, c.pending_irqs_);
}

auto MachineSnapshot::vga_members(Vga& v) {
  return std::tie(v.planes_, v.attribute_, v.dac_, v.sequencer_, v.sequencer_index_,
                  v.graphics_index_, v.misc_output_, v.feature_control_, v.subsystem_enable_,
                  v.status_reads_);
}

auto MachineSnapshot::status_members(DisplayStatus& s) {
  return std::tie(s.retrace_);
}

auto MachineSnapshot::video_bios_members(VideoBios& b) {
  return std::tie(b.display_code_, b.alternate_code_);
}

// Takes in both the controller_ and the bios_ parts, so one assignment puts the two halves back to
// the same moment.
auto MachineSnapshot::keyboard_members(Keyboard& k) {
  return std::tie(k.controller_.queue_, k.controller_.output_, k.controller_.full_, k.bios_.source_,
                  k.bios_.exhausted_, k.bios_.poll_limit_, k.bios_.empty_polls_);
}

auto MachineSnapshot::dos_members(DosServices& d) {
  return std::tie(d.year_, d.month_, d.day_);
}

auto MachineSnapshot::mouse_members(MouseDriver& m) {
  return std::tie(m.visibility_, m.x_, m.y_, m.buttons_, m.button_reads_, m.position_reads_,
                  m.x_range_, m.y_range_, m.presses_, m.releases_, m.text_cursor_,
                  m.graphics_cursor_, m.cursor_);
}

auto MachineSnapshot::speaker_members(Speaker& s) {
  return std::tie(s.counters_, s.port61_, s.refresh_phase_, s.sounding_, s.tone_divisor_,
                  s.tone_start_ns_, s.tones_);
}

// Must stand below the member functions: their return types are deduced, so decltype can name them
// only after their bodies. The optional fields belong to devices a machine may lack, and are empty
// when the device was absent at the time of saving.
struct MachineSnapshot::State {
  std::vector<std::uint8_t> memory;
  decltype(MachineCore::routines_) routines;  // the routines bound when it was taken
  Copy<decltype(core_members(std::declval<MachineCore&>()))> core;
  std::optional<Copy<decltype(vga_members(std::declval<Vga&>()))>> vga;
  Crtc crtc;
  std::optional<ModeControl> mode_control;
  std::optional<Copy<decltype(status_members(std::declval<DisplayStatus&>()))>> status;
  Copy<decltype(video_bios_members(std::declval<VideoBios&>()))> video_bios;
  Copy<decltype(keyboard_members(std::declval<Keyboard&>()))> keyboard;
  Copy<decltype(dos_members(std::declval<DosServices&>()))> dos;
  Copy<decltype(mouse_members(std::declval<MouseDriver&>()))> mouse;
  Copy<decltype(speaker_members(std::declval<Speaker&>()))> speaker;
};

// In the plain fields a tuple of references turns into a tuple of values on initialization. In the
// conditional ones copy_of does this first, so the optional holds values from the start.
MachineSnapshot::State MachineSnapshot::save(Machine& m) {
  return State{
      .memory = m.memory().bytes_,
      .routines = m.routines_,
      .core = core_members(m),
      .vga = m.vga_ ? std::optional(copy_of(vga_members(*m.vga_))) : std::nullopt,
      .crtc = *m.crtc_,
      .mode_control = m.mode_control_ ? std::optional(*m.mode_control_) : std::nullopt,
      .status = m.status_ ? std::optional(copy_of(status_members(*m.status_))) : std::nullopt,
      .video_bios = video_bios_members(*m.video_bios_),
      .keyboard = keyboard_members(*m.keyboard_),
      .dos = dos_members(*m.dos_),
      .mouse = mouse_members(*m.mouse_),
      .speaker = speaker_members(*m.speaker_),
  };
}

void MachineSnapshot::put_back(Machine& m, const State& s) {
  // Plain RAM only: ROM ignores writes and device windows keep their bytes in the device.
  AddressSpace& memory = m.memory();
  for (std::size_t slot = 0; slot < AddressSpace::kSlots; ++slot) {
    // The kind comes from the live machine, since the snapshot holds no slot table. The bytes of
    // other slots were saved too, but are not written.
    if (memory.slots_[slot].kind != AddressSpace::SlotKind::kRam) continue;
    const std::size_t at = slot * AddressSpace::kSlotSize;
    std::copy_n(s.memory.begin() + static_cast<std::ptrdiff_t>(at), AddressSpace::kSlotSize,
                memory.bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  }
  // Routines bound since the snapshot go, and those bound before it and forgotten by the
  // restore of an earlier snapshot come back. Routines are only ever added, so the same set
  // of addresses means the same routines.
  const bool same_routines =
      m.routines_.size() == s.routines.size() &&
      std::all_of(s.routines.begin(), s.routines.end(),
                  [&m](const auto& entry) { return m.routines_.contains(entry.first); });
  if (!same_routines) m.routines_ = s.routines;
  // The left side is a temporary tuple of references, so assigning to it writes each saved value
  // through to the live member. The trace goes back as well, which drops events recorded since the
  // snapshot.
  core_members(m) = s.core;
  // The saved optional is not checked: a device present now must have been present when save ran.
  if (m.vga_) vga_members(*m.vga_) = *s.vga;
  *m.crtc_ = s.crtc;
  if (m.mode_control_) *m.mode_control_ = *s.mode_control;
  if (m.status_) status_members(*m.status_) = *s.status;
  video_bios_members(*m.video_bios_) = s.video_bios;
  keyboard_members(*m.keyboard_) = s.keyboard;
  dos_members(*m.dos_) = s.dos;
  mouse_members(*m.mouse_) = s.mouse;
  speaker_members(*m.speaker_) = s.speaker;
}

MachineSnapshot::MachineSnapshot(Machine& machine)
    : source_(&machine), state_(std::make_unique<State>(save(machine))) {}

// Defaulted here and not in the header, because destroying or replacing the unique_ptr needs the
// complete State.
MachineSnapshot::~MachineSnapshot() = default;
MachineSnapshot::MachineSnapshot(MachineSnapshot&&) noexcept = default;
MachineSnapshot& MachineSnapshot::operator=(MachineSnapshot&&) noexcept = default;

void MachineSnapshot::restore(Machine& machine) const {
  // Compares addresses before anything is written, so a refused machine stays as it was.
  if (&machine != source_) {
    throw std::logic_error("a machine snapshot goes back only into the machine it was taken from");
  }
  put_back(machine, *state_);
}

}  // namespace pcscreen::pc
