// SPDX-License-Identifier: MIT
#include "live/input_event.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

#include "pc/core/machine.hpp"

namespace pcscreen::live {

namespace {

// Plays one input event into the emulated machine by testing the variant's alternatives in turn
// until one matches. Keys, text, raw codes and wheel steps go to the keyboard, mouse events to the
// mouse driver, and a pause advances the machine's ticks. The one state that spans events is the
// right Shift key, which a Shift-named key leaves down and the next event that is neither raw
// codes nor a pause releases before it plays. That hold lives in the machine and not here, so the
// release consults the BIOS flags.
constexpr int kWheelKeysPerStep = 3;

// The right Shift key, make and break, and its bit in the BIOS shift flags (40h:17h). The
// keyboard's own Shift strokes use the left key, so holding the right one never clashes.
constexpr std::uint8_t kRightShiftMake = 0x36;
constexpr std::uint8_t kRightShiftBreak = 0xB6;
constexpr std::uint16_t kShiftFlags = 0x17;
constexpr std::uint8_t kRightShiftHeld = 0x01;

// Whether a key name carries the Shift modifier ("Shift+Right", "ctrl+shift+left").
bool names_shift(std::string_view name) {
  // The search starts at index 1 so that a plus sign standing first counts as the key itself. For
  // "Ctrl++" the first pass cuts off "ctrl", leaving "+", where no further separator is found and
  // the answer is false.
  for (;;) {
    const std::size_t plus = name.find('+', 1);
    if (plus == std::string_view::npos) return false;
    std::string part(name.substr(0, plus));
    std::transform(part.begin(), part.end(), part.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (part == "shift") return true;
    name.remove_prefix(plus + 1);
  }
}

void send_one(pc::Machine& machine, std::uint8_t code) {
  machine.keyboard().send_scan_codes({&code, 1});
}

bool move_mouse(pc::Machine& machine, const MouseMove& move) {
  pc::MouseDriver& mouse = machine.mouse();
  if (!mouse.present()) return false;
  switch (move.unit) {
    case MouseUnit::kCell:
      mouse.move_to_cell(move.x, move.y);
      break;
    case MouseUnit::kPixel:
      mouse.move_to_pixel(move.x, move.y);
      break;
    case MouseUnit::kVirtual:
      mouse.move_to(move.x, move.y);
      break;
  }
  return true;
}

}  // namespace

bool holds_shift(const InputEvent& event) {
  const auto* key = std::get_if<KeyPress>(&event);
  return key != nullptr && names_shift(key->name);
}

void let_go_of_held_shift(pc::Machine& machine) {
  if ((machine.bios_byte(kShiftFlags) & kRightShiftHeld) != 0) send_one(machine, kRightShiftBreak);
}

bool inject(pc::Machine& machine, const InputEvent& event) {
  pc::Keyboard& keyboard = machine.keyboard();
  // Raw scan codes and pauses leave the keys as they are; everything else lets go of a Shift
  // that the key before held.
  const bool raw = std::holds_alternative<ScanCodes>(event) || std::holds_alternative<Pause>(event);
  if (!raw) let_go_of_held_shift(machine);
  if (const auto* key = std::get_if<KeyPress>(&event)) {
    const bool hold_shift = names_shift(key->name);
    if (hold_shift) send_one(machine, kRightShiftMake);
    if (keyboard.press_named(key->name)) return true;
    // The make code went in before the name was tried, so a refused name has to take it back or
    // Shift would stay down.
    if (hold_shift) send_one(machine, kRightShiftBreak);
    return false;
  }
  if (const auto* text = std::get_if<TextInput>(&event)) {
    keyboard.type_text(text->text);
    return true;
  }
  if (const auto* codes = std::get_if<ScanCodes>(&event)) {
    keyboard.send_scan_codes(codes->codes);
    return true;
  }
  if (const auto* move = std::get_if<MouseMove>(&event)) return move_mouse(machine, *move);
  if (const auto* change = std::get_if<MouseButtonChange>(&event)) {
    if (!machine.mouse().present()) return false;
    if (change->down) {
      machine.mouse().press(change->button);
    } else {
      machine.mouse().release(change->button);
    }
    return true;
  }
  if (const auto* wheel = std::get_if<Wheel>(&event)) {
    const pc::Keyboard::Key key =
        wheel->steps < 0 ? pc::Keyboard::Key::kUp : pc::Keyboard::Key::kDown;
    // Two steps up (-2) give 2 * 3 = 6 presses of Up; 0 steps give none, whichever key was chosen.
    for (int i = 0; i < std::abs(wheel->steps) * kWheelKeysPerStep; ++i)
      keyboard.press(key);
    return true;
  }
  const auto& pause = std::get<Pause>(event);
  machine.advance_ticks(pause.ticks);
  return true;
}

std::vector<Pause> pauses_for(std::uint64_t ticks) {
  std::vector<Pause> pauses;
  for (; ticks > 0;) {
    // 70000 ticks become 65535 and then 4465; taking the minimum in 64 bits first keeps the
    // narrowing cast from losing anything.
    const auto part = static_cast<unsigned>(std::min<std::uint64_t>(ticks, Pause::kMaxTicks));
    pauses.push_back(Pause{part});
    ticks -= part;
  }
  return pauses;
}

}  // namespace pcscreen::live
