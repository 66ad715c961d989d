// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "pc/core/bios_data_area.hpp"
#include "pc/core/machine_core.hpp"
#include "pc/keyboard/keyboard_controller.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {

// Asked for more input whenever a key read finds the BIOS buffer empty. `wait` is true for a
// blocking read (INT 16h 00h), which the source may hold until the user types; false for a
// poll (01h), which must return at once. The source injects keys through the Keyboard and
// returns false once no more input will ever come.
using InputSource = std::function<bool(bool wait)>;

// The keyboard BIOS: the IRQ 1 routine (vector 09h) that turns scan codes into key words in
// the ring buffer at 40h:1Eh (head 40h:1Ah, tail 40h:1Ch, one word per key: scan code high,
// character low) and keeps the shift state at 40h:17h; and interrupt 16h, which reads it.
//
// The shift state: 40h:17h what the shift keys give (Ctrl and Alt for either key), 40h:18h the
// left Ctrl and Alt, SysRq and the lock keys held, 40h:96h the right Ctrl and Alt held, the last
// prefix, and bit 4 for the enhanced keyboard it expects.
//
// Ctrl+Break empties the buffer, sets bit 7 of 40h:71h, issues interrupt 1Bh and stores the
// word 0000h. Alt with digits on the keypad types the character of that decimal number when
// Alt is released. Functions 00h and 01h report the keys of the 84-key keyboard (grey keys as
// their keypad twins, extended-only combinations skipped); 10h and 11h report every key.
class KeyboardBios {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint8_t kKeyboardVector = 0x16;
  static constexpr std::uint8_t kBreakVector = 0x1B;
  static constexpr std::uint64_t kIdleStepNs = 1'000'000;  // virtual time per idle wait round
  static constexpr unsigned kDefaultPollLimit = 200'000;

  explicit KeyboardBios(MachineCore& core);

  // Installs vectors 09h, 16h and a Ctrl+Break hook (1Bh) that returns at once; sets up the
  // buffer pointers.
  void install();

  void set_input_source(InputSource source) {
    source_ = std::move(source);
    exhausted_ = false;
  }
  // After the input source is gone (or there never was one), this many polls in a row that find
  // no key end the run: a loop polling for a key that cannot come would never end.
  void set_poll_limit(unsigned polls) { poll_limit_ = polls; }

  // The buffer, as INT 16h 05h stores into it. False when it is full.
  bool store(std::uint16_t word);
  bool buffer_empty() const;
  std::optional<std::uint16_t> peek_buffer() const;
  std::size_t buffered() const;
  void clear_buffer();

  void irq();
  void service(platform::Regs& regs);

 private:
  void scan_code(std::uint8_t byte);
  // Shift, Ctrl, Alt, SysRq, the lock keys and the release of Insert: keeps 40h:17h, 18h and
  // 96h. False for a key that makes a word.
  bool track_held_key(std::uint8_t scan_code, bool extended, bool release);
  void ctrl_break();
  std::uint8_t extended_shift_state() const;
  // Waits until a word the function reports is at the head; false when none can come.
  bool wait_for_key(bool extended);
  // The head word as function 00h/01h (extended false) or 10h/11h reports it; empty for a word
  // that the function skips.
  static std::optional<std::uint16_t> reported(std::uint16_t word, bool extended);
  std::optional<std::uint16_t> head_reported(bool extended);
  std::uint16_t take();
  bool ask_source(bool wait);
  std::uint16_t advance(std::uint16_t pointer) const;

  MachineCore& core_;
  BiosDataArea bios_;
  InputSource source_;
  bool exhausted_ = false;
  unsigned poll_limit_ = kDefaultPollLimit;
  unsigned empty_polls_ = 0;
};

}  // namespace pcscreen::pc
