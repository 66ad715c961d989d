#include "live/input_event.hpp"

#include <cstdlib>

#include "pc/machine.hpp"

namespace pcscreen::live {

namespace {

constexpr int kWheelKeysPerStep = 3;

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

bool inject(pc::Machine& machine, const InputEvent& event) {
  pc::Keyboard& keyboard = machine.keyboard();
  if (const auto* key = std::get_if<KeyPress>(&event)) return keyboard.press_named(key->name);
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
    for (int i = 0; i < std::abs(wheel->steps) * kWheelKeysPerStep; ++i)
      keyboard.press(key);
    return true;
  }
  const auto& pause = std::get<Pause>(event);
  machine.advance_ticks(pause.ticks);
  return true;
}

}  // namespace pcscreen::live
