// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "pc/keyboard/keyboard_bios.hpp"
#include "pc/keyboard/keyboard_controller.hpp"

namespace pcscreen::pc {

// The keyboard as a test or front end works it: keys are pressed and released as scan codes
// sent to the keyboard controller, so that the keyboard BIOS's interrupt routine produces the
// key words a real PC produces (US layout).
class Keyboard {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  enum Modifier : unsigned { kNone = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

  enum class Key {
    kEnter,
    kEscape,
    kBackspace,
    kTab,
    kSpace,
    kF1,
    kF2,
    kF3,
    kF4,
    kF5,
    kF6,
    kF7,
    kF8,
    kF9,
    kF10,
    kF11,
    kF12,
    kHome,
    kEnd,
    kPageUp,
    kPageDown,
    kInsert,
    kDelete,
    kUp,
    kDown,
    kLeft,
    kRight,
    // The numeric keypad. The digit keys (and the point) type their digit as with Num Lock on,
    // the cursor keys move as with Num Lock off, whatever the BIOS's Num Lock state: Shift is
    // pressed with the key when the state would give the other meaning, as a PC user would.
    kKeypad0,
    kKeypad1,
    kKeypad2,
    kKeypad3,
    kKeypad4,
    kKeypad5,
    kKeypad6,
    kKeypad7,
    kKeypad8,
    kKeypad9,
    kKeypadPoint,
    kKeypadInsert,
    kKeypadEnd,
    kKeypadDown,
    kKeypadPageDown,
    kKeypadLeft,
    kKeypadCenter,
    kKeypadRight,
    kKeypadHome,
    kKeypadUp,
    kKeypadPageUp,
    kKeypadDelete,
    kKeypadPlus,
    kKeypadMinus,
    kKeypadMultiply,
    kKeypadDivide,  // grey, sent with E0h
    kKeypadEnter,   // grey, sent with E0h
  };

  explicit Keyboard(MachineCore& core);

  // Installs the keyboard BIOS (vectors 09h, 16h, 1Bh).
  void install() { bios_.install(); }

  // --- typing ---
  // Each character as the key that types it: printable ASCII with Shift as needed, "\r" or "\n"
  // Enter, "\t" Tab, "\b" Backspace, "\x1b" Esc, other control characters as Ctrl with a key,
  // and 80h-FFh as Alt with the decimal code on the numeric keypad.
  void type_text(std::string_view text);
  // A named key with modifiers (an or of Modifier).
  void press(Key key, unsigned modifiers = kNone);
  // The key of a printable character (a letter, a digit, punctuation) with modifiers: for example
  // press_char('m', kCtrl), press_char('x', kAlt), press_char('1', kAlt).
  void press_char(char c, unsigned modifiers = kNone);
  // Alt held while the digits of `code` are typed on the numeric keypad.
  void type_alt_number(int code);
  // A key by name, as a front end or command line spells it: "Enter", "Ctrl+Enter",
  // "Shift+Tab", "Alt+X", "Ctrl+Alt+A", "Ctrl+Left", "F10", "Shift+F1", "PgDn", the keypad's
  // "KP0"-"KP9", "KP.", "KPIns", "KPEnd", "KPDown", "KPPgDn", "KPLeft", "KPCenter", "KPRight",
  // "KPHome", "KPUp", "KPPgUp", "KPDel", "KP+", "KP-", "KP*", "KP/", "KPEnter", and
  // "Alt+KP" with a decimal number up to 255 ("Alt+KP130": Alt held while 1, 3, 0 are typed
  // on the keypad). False for an unknown name.
  bool press_named(std::string_view name);
  // Whether press_named would know the name, without pressing anything.
  static bool knows_name(std::string_view name);
  // Ctrl+Break: through IRQ 1 the BIOS issues interrupt 1Bh.
  void ctrl_break();
  // Ctrl+C typed; DOS, seeing the character, removes it and issues interrupt 23h.
  void ctrl_c();
  // Raw scan codes from the keyboard.
  void send_scan_codes(std::span<const std::uint8_t> codes);

  // --- the BIOS side ---
  void set_input_source(InputSource source) { bios_.set_input_source(std::move(source)); }
  void set_poll_limit(unsigned polls) { bios_.set_poll_limit(polls); }
  // DOS's check for a Ctrl+C at the head of the buffer, wired by the machine.
  void set_ctrl_c_check(std::function<void()> check) { ctrl_c_check_ = std::move(check); }
  // A key word stored straight into the buffer (as INT 16h 05h does); false when full.
  bool store_key(std::uint16_t word) { return bios_.store(word); }
  std::size_t buffered() const { return bios_.buffered(); }
  std::optional<std::uint16_t> next_key() const { return bios_.peek_buffer(); }
  KeyboardController& controller() { return controller_; }

 private:
  void send(std::uint8_t code) { controller_.send(code); }
  void stroke(std::uint8_t scan_code, unsigned modifiers, bool extended = false);
  void press_keypad(Key key, unsigned modifiers);

  MachineCore& core_;
  KeyboardController controller_;
  KeyboardBios bios_;
  std::function<void()> ctrl_c_check_;
};

}  // namespace pcscreen::pc
