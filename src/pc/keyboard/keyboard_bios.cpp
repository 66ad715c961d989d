// SPDX-License-Identifier: MIT
#include "pc/keyboard/keyboard_bios.hpp"

#include "pc/keyboard/input_exhausted.hpp"
#include "pc/keyboard/scan_code_table.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {

constexpr std::uint16_t kBufferStart = BiosDataArea::kKeyBuffer;
// One past the last slot: 32 bytes make 16 words, of which 15 can be in use at once.
constexpr std::uint16_t kBufferEnd = BiosDataArea::kKeyBuffer + 32;

// Shift flags at 40h:17h.
constexpr std::uint8_t kRightShift = 0x01;
constexpr std::uint8_t kLeftShift = 0x02;
constexpr std::uint8_t kCtrl = 0x04;
constexpr std::uint8_t kAlt = 0x08;
constexpr std::uint8_t kScrollLock = 0x10;
constexpr std::uint8_t kNumLock = 0x20;
constexpr std::uint8_t kCapsLock = 0x40;
constexpr std::uint8_t kInsert = 0x80;
// Keys held, at 40h:18h.
constexpr std::uint8_t kLeftCtrlHeld = 0x01;
constexpr std::uint8_t kLeftAltHeld = 0x02;
constexpr std::uint8_t kSysRqHeld = 0x04;
constexpr std::uint8_t kScrollLockHeld = 0x10;
constexpr std::uint8_t kNumLockHeld = 0x20;
constexpr std::uint8_t kCapsLockHeld = 0x40;
constexpr std::uint8_t kInsertHeld = 0x80;
// The enhanced keyboard's state, at 40h:96h.
constexpr std::uint8_t kLastWasE1 = 0x01;
constexpr std::uint8_t kLastWasE0 = 0x02;
constexpr std::uint8_t kRightCtrlHeld = 0x04;
constexpr std::uint8_t kRightAltHeld = 0x08;
constexpr std::uint8_t kEnhancedKeyboard = 0x10;

// Combinations only the enhanced functions report: their words have no character and a scan
// code the 84-key keyboard never sent.
bool extended_only(std::uint8_t scan_code) {
  // Meant for words whose character is 0, which the caller checks: 1C0Dh is reported by both sets
  // of functions, 1C00h by the enhanced ones alone.
  if (scan_code >= 0x85) return true;
  switch (scan_code) {
    case 0x01:
    case 0x0E:
    case 0x1A:
    case 0x1B:
    case 0x1C:
    case 0x27:
    case 0x28:
    case 0x29:
    case 0x2B:
    case 0x33:
    case 0x34:
    case 0x35:
    case 0x37:
    case 0x4A:
    case 0x4C:
    case 0x4E:
      return true;
    default:
      return false;
  }
}

}  // namespace

KeyboardBios::KeyboardBios(MachineCore& core) : core_(core), bios_(core.memory()) {}

void KeyboardBios::install() {
  bios_.set_word(BiosDataArea::kKeyBufferStart, kBufferStart);
  bios_.set_word(BiosDataArea::kKeyBufferEnd, kBufferEnd);
  bios_.set_word(BiosDataArea::kKeyHead, kBufferStart);
  bios_.set_word(BiosDataArea::kKeyTail, kBufferStart);
  bios_.set_byte(BiosDataArea::kShiftFlags, 0);
  bios_.set_byte(BiosDataArea::kShiftFlags2, 0);
  bios_.set_byte(BiosDataArea::kAltKeypad, 0);
  bios_.set_byte(BiosDataArea::kKeyboardFlags3, kEnhancedKeyboard);
  core_.set_vector(
      KeyboardController::kVector,
      core_.bind_firmware_interrupt("keyboard BIOS (IRQ 1)", [this](Regs&) { irq(); }));
  core_.set_vector(kKeyboardVector,
                   core_.bind_firmware_interrupt("keyboard BIOS", [this](Regs& r) { service(r); }));
  core_.set_vector(kBreakVector, core_.bind_firmware_interrupt("Ctrl+Break hook", [](Regs&) {}));
}

// --- the buffer ---

std::uint16_t KeyboardBios::advance(std::uint16_t pointer) const {
  // Example: from the last slot, start + 30, the step gives start + 32, which is the end, so the
  // pointer wraps to the start.
  pointer = static_cast<std::uint16_t>(pointer + 2);
  return pointer >= bios_.word(BiosDataArea::kKeyBufferEnd)
             ? bios_.word(BiosDataArea::kKeyBufferStart)
             : pointer;
}

bool KeyboardBios::store(std::uint16_t word) {
  const std::uint16_t tail = bios_.word(BiosDataArea::kKeyTail);
  const std::uint16_t next = advance(tail);
  // One slot stays unused, because a tail that caught up with the head would look like an empty
  // buffer.
  if (next == bios_.word(BiosDataArea::kKeyHead)) return false;  // full: the key is lost
  bios_.set_word(tail, word);
  bios_.set_word(BiosDataArea::kKeyTail, next);
  // The poll limit counts the empty polls since the last stored key.
  empty_polls_ = 0;
  return true;
}

bool KeyboardBios::buffer_empty() const {
  return bios_.word(BiosDataArea::kKeyHead) == bios_.word(BiosDataArea::kKeyTail);
}

std::optional<std::uint16_t> KeyboardBios::peek_buffer() const {
  if (buffer_empty()) return std::nullopt;
  // The head is itself an offset into the data area: the inner read fetches it, the outer one the
  // key word there.
  return bios_.word(bios_.word(BiosDataArea::kKeyHead));
}

std::size_t KeyboardBios::buffered() const {
  // A program may break the buffer's pointers (a tail the head never reaches, a ring outside
  // the data segment): no ring holds more words than the segment, so the count stops there and
  // such a buffer counts as full.
  constexpr std::size_t kMostWords = 0x8000;
  std::size_t n = 0;
  for (std::uint16_t p = bios_.word(BiosDataArea::kKeyHead);
       p != bios_.word(BiosDataArea::kKeyTail) && n < kMostWords; p = advance(p)) {
    ++n;
  }
  return n;
}

void KeyboardBios::clear_buffer() {
  // Moving the head to the tail empties the ring wherever it stands; the old words stay in memory.
  bios_.set_word(BiosDataArea::kKeyHead, bios_.word(BiosDataArea::kKeyTail));
}

// The caller must know that a word is there. On an empty ring this would return an old word and
// move the head past the tail.
std::uint16_t KeyboardBios::take() {
  const std::uint16_t head = bios_.word(BiosDataArea::kKeyHead);
  const std::uint16_t word = bios_.word(head);
  bios_.set_word(BiosDataArea::kKeyHead, advance(head));
  return word;
}

// --- IRQ 1 ---

void KeyboardBios::irq() {
  scan_code(core_.ports().in(KeyboardController::kData));
}

void KeyboardBios::scan_code(std::uint8_t byte) {
  const std::uint8_t flags3 = bios_.byte(BiosDataArea::kKeyboardFlags3);
  if (byte == scan::kExtended) {
    bios_.set_byte(BiosDataArea::kKeyboardFlags3, flags3 | kLastWasE0);
    return;
  }
  if (byte == scan::kPausePrefix) {
    bios_.set_byte(BiosDataArea::kKeyboardFlags3, (flags3 & ~kLastWasE0) | kLastWasE1);
    return;
  }
  if ((flags3 & kLastWasE1) != 0) {
    // Pause sends E1h 1Dh 45h (and the same released): the Ctrl and Num Lock codes after the
    // prefix are not those keys, so neither is taken for held. The second one ends the sequence.
    if ((byte & ~scan::kRelease) != scan::kCtrl)
      bios_.set_byte(BiosDataArea::kKeyboardFlags3, flags3 & ~kLastWasE1);
    return;
  }
  bios_.set_byte(BiosDataArea::kKeyboardFlags3, flags3 & ~kLastWasE0);
  const bool extended = (flags3 & kLastWasE0) != 0;
  const bool release = (byte & scan::kRelease) != 0;
  const auto s = static_cast<std::uint8_t>(byte & ~scan::kRelease);
  if (track_held_key(s, extended, release)) return;
  if (release) return;
  const std::uint8_t flags = bios_.byte(BiosDataArea::kShiftFlags);
  const bool shift = (flags & (kLeftShift | kRightShift)) != 0;
  const bool ctrl = (flags & kCtrl) != 0;
  const bool alt = (flags & kAlt) != 0;
  if (ctrl && alt && s == scan::kDelete) return;  // no reboot here
  if (alt && !ctrl && !extended && keypad_digit(s) >= 0) {
    const std::uint8_t so_far = bios_.byte(BiosDataArea::kAltKeypad);
    bios_.set_byte(BiosDataArea::kAltKeypad,
                   static_cast<std::uint8_t>(so_far * 10 + keypad_digit(s)));
    return;
  }
  const KeyWords words = extended ? extended_key_words(s) : key_words(s);
  std::uint16_t word = 0;
  if (alt) {
    word = words.alt;
  } else if (ctrl) {
    word = words.ctrl;
  } else {
    bool shifted = shift;
    if ((flags & kCapsLock) != 0 && is_letter_key(s)) shifted = !shifted;
    if ((flags & kNumLock) != 0 && !extended && is_keypad_key(s)) shifted = !shifted;
    word = shifted ? words.shift : words.normal;
  }
  if (word == 0) return;
  if ((word >> 8) == scan::kInsert && (word & 0xFF) != '0') {
    // The key repeats while held, but Insert changes state once per press.
    const std::uint8_t held = bios_.byte(BiosDataArea::kShiftFlags2);
    if ((held & kInsertHeld) != 0) return;
    bios_.set_byte(BiosDataArea::kShiftFlags2, held | kInsertHeld);
    bios_.set_byte(BiosDataArea::kShiftFlags, flags ^ kInsert);
  }
  store(word);
}

bool KeyboardBios::track_held_key(std::uint8_t s, bool extended, bool release) {
  std::uint8_t flags = bios_.byte(BiosDataArea::kShiftFlags);
  std::uint8_t held = bios_.byte(BiosDataArea::kShiftFlags2);
  std::uint8_t flags3 = bios_.byte(BiosDataArea::kKeyboardFlags3);
  auto set = [release](std::uint8_t& byte, std::uint8_t bit) {
    byte = static_cast<std::uint8_t>(release ? (byte & ~bit) : (byte | bit));
  };
  // A lock key changes its state on the first make only, not on the repeats while it is held.
  auto lock = [&](std::uint8_t held_bit, std::uint8_t state_bit, bool toggles) {
    if (!release && toggles && (held & held_bit) == 0) flags ^= state_bit;
    set(held, held_bit);
  };
  bool alt_released = false;
  switch (s) {
    case scan::kLeftShift:
    case scan::kRightShift:
      // With E0h these are the shifts the keyboard adds around grey keys, not a Shift key.
      if (!extended) set(flags, s == scan::kLeftShift ? kLeftShift : kRightShift);
      break;
    case scan::kCtrl:
      set(extended ? flags3 : held, extended ? kRightCtrlHeld : kLeftCtrlHeld);
      break;
    case scan::kAlt:
      set(extended ? flags3 : held, extended ? kRightAltHeld : kLeftAltHeld);
      alt_released = release;
      break;
    case scan::kSysRq:
      set(held, kSysRqHeld);
      break;
    case scan::kCapsLock:
      lock(kCapsLockHeld, kCapsLock, true);
      break;
    case scan::kNumLock:
      // Ctrl+Num Lock is the 84-key keyboard's Pause, which this BIOS does not hold in.
      lock(kNumLockHeld, kNumLock, (flags & kCtrl) == 0);
      break;
    case scan::kScrollLock:
      if ((flags & kCtrl) != 0) {
        if (!release) ctrl_break();
        return true;
      }
      lock(kScrollLockHeld, kScrollLock, true);
      break;
    case scan::kInsert:
      if (!release) return false;  // the key's word decides whether it is Insert
      bios_.set_byte(BiosDataArea::kShiftFlags2, static_cast<std::uint8_t>(held & ~kInsertHeld));
      return true;
    default:
      return false;
  }
  // 40h:17h keeps Ctrl and Alt for either key, 40h:18h the left and 40h:96h the right ones.
  const bool ctrl = (held & kLeftCtrlHeld) != 0 || (flags3 & kRightCtrlHeld) != 0;
  const bool alt = (held & kLeftAltHeld) != 0 || (flags3 & kRightAltHeld) != 0;
  flags =
      static_cast<std::uint8_t>((flags & ~(kCtrl | kAlt)) | (ctrl ? kCtrl : 0) | (alt ? kAlt : 0));
  bios_.set_byte(BiosDataArea::kShiftFlags, flags);
  bios_.set_byte(BiosDataArea::kShiftFlags2, held);
  bios_.set_byte(BiosDataArea::kKeyboardFlags3, flags3);
  if (alt_released && !alt) {
    const std::uint8_t typed = bios_.byte(BiosDataArea::kAltKeypad);
    bios_.set_byte(BiosDataArea::kAltKeypad, 0);
    if (typed != 0) store(typed);
  }
  return true;
}

void KeyboardBios::ctrl_break() {
  // The buffer is emptied and the flag set before the handler runs, so the handler sees both. The
  // zero word follows, and both sets of functions report it.
  clear_buffer();
  bios_.set_byte(BiosDataArea::kBreakFlag, bios_.byte(BiosDataArea::kBreakFlag) | 0x80);
  Regs regs;
  core_.firmware_interrupt(kBreakVector, regs);
  store(0x0000);
}

// --- interrupt 16h ---

std::uint8_t KeyboardBios::extended_shift_state() const {
  // Bit 7 SysRq held; 6-4 Caps, Num and Scroll Lock held; 3 right Alt, 2 right Ctrl; 1 left
  // Alt, 0 left Ctrl.
  const std::uint8_t held = bios_.byte(BiosDataArea::kShiftFlags2);
  const std::uint8_t flags3 = bios_.byte(BiosDataArea::kKeyboardFlags3);
  return static_cast<std::uint8_t>(
      (held & (kCapsLockHeld | kNumLockHeld | kScrollLockHeld | kLeftAltHeld | kLeftCtrlHeld)) |
      (flags3 & (kRightAltHeld | kRightCtrlHeld)) | ((held & kSysRqHeld) != 0 ? 0x80 : 0));
}

std::optional<std::uint16_t> KeyboardBios::reported(std::uint16_t word, bool extended) {
  // The older functions see the keys of the 84-key keyboard: keypad Enter and divide become the
  // main keys, and grey Up, 48E0h, becomes 4800h. A character E0h typed with Alt has scan code 0
  // and is kept. An empty result means the word is not for this function.
  if (extended) return word;
  const auto character = static_cast<std::uint8_t>(word & 0xFF);
  const auto scan_code = static_cast<std::uint8_t>(word >> 8);
  switch (word) {
    case 0xE00D:
      return 0x1C0D;
    case 0xE00A:
      return 0x1C0A;
    case 0xE02F:
      return 0x352F;
    default:
      break;
  }
  if (character == 0xE0 && scan_code != 0) word = static_cast<std::uint16_t>(scan_code << 8);
  if ((word & 0xFF) == 0 && extended_only(scan_code)) return std::nullopt;
  return word;
}

std::optional<std::uint16_t> KeyboardBios::head_reported(bool extended) {
  // Even a status call removes the words its function cannot report. The word returned stays at
  // the head, for the caller to take.
  while (!buffer_empty()) {
    if (const auto r = reported(*peek_buffer(), extended)) return r;
    take();  // not a key of this function: dropped
  }
  return std::nullopt;
}

bool KeyboardBios::ask_source(bool wait) {
  if (!source_ || exhausted_) return false;
  // Once the source has reported its end it is not asked again. A false result means no more input
  // will come from it.
  if (!source_(wait)) exhausted_ = true;
  return !exhausted_;
}

bool KeyboardBios::wait_for_key(bool extended) {
  for (;;) {
    if (head_reported(extended)) return true;
    // The BIOS waits with interrupts enabled, or no key could arrive.
    if (!core_.interrupts_enabled()) {
      // The buffer is looked at again before the source is asked, since a key may have been held
      // back by the disabled interrupts.
      core_.enable_interrupts();
      continue;
    }
    const bool more = ask_source(true);
    // The buffer is checked before the answer, so a last key delivered along with the end of input
    // is still read.
    if (!buffer_empty()) continue;
    if (!more) return false;
    core_.advance_ns(kIdleStepNs);
  }
}

void KeyboardBios::service(Regs& regs) {
  const bool extended = (regs.ah() & 0x10) != 0;
  switch (regs.ah()) {
    case 0x00:
    case 0x10: {
      const bool masked = !core_.interrupts_enabled();
      if (!wait_for_key(extended)) {
        throw InputExhausted(
            "a program waits for a key (interrupt 16h), the key buffer is empty and no input "
            "is left");
      }
      regs.ax = *head_reported(extended);
      take();
      if (masked) core_.disable_interrupts();
      break;
    }
    case 0x01:
    case 0x11: {
      auto word = head_reported(extended);
      if (!word) {
        ask_source(false);
        word = head_reported(extended);
      }
      if (word) {
        regs.ax = *word;
        regs.set_zf(false);
        break;
      }
      regs.set_zf(true);
      if ((!source_ || exhausted_) && ++empty_polls_ > poll_limit_) {
        throw InputExhausted(
            "a program keeps polling for a key (interrupt 16h) and no input "
            "is left");
      }
      break;
    }
    case 0x02:
      regs.set_al(bios_.byte(BiosDataArea::kShiftFlags));
      break;
    case 0x12:
      regs.set_al(bios_.byte(BiosDataArea::kShiftFlags));
      regs.set_ah(extended_shift_state());
      break;
    case 0x05:
      regs.set_al(store(regs.cx) ? 0 : 1);
      break;
    default:
      break;
  }
}

}  // namespace pcscreen::pc
