// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pc/mouse/mouse_driver.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::live {

// One piece of user input, as every front end and every key script hands it to the emulated
// PC. Front ends turn what their terminal or window reports into these; key scripts store
// them as text lines; `inject` gives them to the machine's keyboard controller and mouse.

// A key with modifiers, spelt as pc::Keyboard::press_named takes it: "Enter", "Alt+X",
// "Ctrl+Left", "Shift+F1", "a", "Ctrl+Break".
struct KeyPress {
  std::string name;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};
// Characters typed key by key (bytes 20h-7Eh as their keys, 80h-FFh as Alt with the number
// on the keypad, as pc::Keyboard::type_text does).
struct TextInput {
  std::string text;
  friend bool operator==(const TextInput&, const TextInput&) = default;
};
// Raw set-1 scan code bytes, presses and releases as the keyboard sends them (E0h prefixes
// included): for front ends that see the physical keys.
struct ScanCodes {
  std::vector<std::uint8_t> codes;
  friend bool operator==(const ScanCodes&, const ScanCodes&) = default;
};
enum class MouseUnit : std::uint8_t {
  kCell,     // a character cell of the text screen
  kPixel,    // a pixel of the mode on the screen
  kVirtual,  // the mouse driver's virtual coordinates
};
struct MouseMove {
  int x = 0;
  int y = 0;
  MouseUnit unit = MouseUnit::kCell;
  friend bool operator==(const MouseMove&, const MouseMove&) = default;
};
struct MouseButtonChange {
  pc::MouseButton button = pc::MouseButton::kLeft;
  bool down = true;
  friend bool operator==(const MouseButtonChange&, const MouseButtonChange&) = default;
};
// Wheel steps: negative away from the user (up), positive towards (down). One event turns the
// wheel at most kMaxSteps either way, so every event plays in bounded time.
struct Wheel {
  static constexpr int kMaxSteps = 1000;
  int steps = 0;
  friend bool operator==(const Wheel&, const Wheel&) = default;
};
// Timer ticks that pass with no input (key scripts; live front ends record the waits). One
// pause lasts at most kMaxTicks (just under an hour); a longer wait is several pauses.
struct Pause {
  static constexpr unsigned kMaxTicks = 65535;
  unsigned ticks = 0;
  friend bool operator==(const Pause&, const Pause&) = default;
};

using InputEvent =
    std::variant<KeyPress, TextInput, ScanCodes, MouseMove, MouseButtonChange, Wheel, Pause>;

// Gives one event to the machine: keys through the keyboard controller (IRQ 1), the mouse
// through the mouse driver, a pause as timer ticks of virtual time. False for a key name the
// keyboard does not know, or a mouse event on a machine without a mouse; nothing is changed
// then. The wheel, which the PC's mouse driver does not report, becomes three presses of Up
// (or Down) per step.
//
// A key pressed with Shift keeps Shift held (the right Shift key) until the next event that is
// not raw scan codes or a pause, as a hand on the keyboard does: the driver's key codes carry
// no Shift, so a program that tells Shift+Right from Right reads the BIOS shift state after
// the key, and must find it down.
bool inject(pc::Machine& machine, const InputEvent& event);

// Whether inject leaves Shift held after `event` (a key named with Shift).
bool holds_shift(const InputEvent& event);

// Lets go of the Shift that a key pressed with Shift holds (see inject): whatever plays the
// next event by other means than inject (a key script's text typed one character at a time)
// calls this first, so that the text is typed as it stands.
void let_go_of_held_shift(pc::Machine& machine);

// A wait of `ticks` as the pauses that record it: as few as can hold it, none for no wait.
std::vector<Pause> pauses_for(std::uint64_t ticks);

}  // namespace pcscreen::live
