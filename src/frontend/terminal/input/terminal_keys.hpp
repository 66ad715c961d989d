// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "live/input_event.hpp"

// The keys that terminal sequences stand for, named as pc::Keyboard::press_named takes them.
namespace pcscreen::frontend::terminal {

enum KeyModifier : unsigned { kNoModifier = 0, kShift = 1, kCtrl = 2, kAlt = 4 };

// A key without its modifiers ("F1", "Up", "KP5", "Esc", "a", "!") and the modifiers held.
struct TerminalKey {
  std::string key;
  unsigned modifiers = kNoModifier;
  friend bool operator==(const TerminalKey&, const TerminalKey&) = default;
};

// The event a key gives: a KeyPress spelt "Ctrl+Alt+Shift+key" (the modifiers held, in that
// order), or TextInput for a printable character without modifiers. Ctrl with \, Pause or
// Scroll Lock is Ctrl+Break; Pause and Scroll Lock alone give nothing.
std::optional<live::InputEvent> key_event(const TerminalKey& key);

// The modifiers of xterm's and the kitty protocol's modifier parameter: 1 plus Shift 1, Alt 2,
// Ctrl 4 and Meta 32 (taken as Alt); Super, Hyper and the lock states are left out. A missing
// parameter, 0 or 1, means none.
unsigned modifiers_of_parameter(int parameter);

// CSI [1;m] final and SS3 [m] final: the cursor keys, Home, End, the keypad's centre and F1-F4
// (CSI Z is Shift+Tab).
std::optional<TerminalKey> key_of_csi_final(char final_byte);
std::optional<TerminalKey> key_of_ss3_final(char final_byte);
// CSI code [; m] ~: the editing block and the function keys, in the VT220 numbering (25-34
// are Shift+F3 to Shift+F10, as rxvt numbers them).
std::optional<TerminalKey> key_of_tilde_code(int code);
// A control byte (00h-1Fh but ESC, and 7Fh) as the key that sends it.
std::optional<TerminalKey> key_of_control_byte(std::uint8_t byte);
// The key code of the kitty protocol and of modifyOtherKeys: a Unicode character (the
// unshifted key; capitals add Shift) or one of the kitty protocol's functional keys.
std::optional<TerminalKey> key_of_code(std::uint32_t code);

}  // namespace pcscreen::frontend::terminal
