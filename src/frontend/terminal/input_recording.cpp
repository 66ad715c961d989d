/*
 * Turns each input event into one line of text and appends it to a file. The formatting is a
 * static function without state, and add writes its result and flushes, so the lines so far are
 * handed to the system even if the program later ends abruptly.
 */
#include "frontend/terminal/input_recording.hpp"

#include <cstdio>

namespace pcscreen::frontend::terminal {

namespace {

const char* button_name(pc::MouseButton button) {
  switch (button) {
    case pc::MouseButton::kLeft:
      return "left";
    case pc::MouseButton::kRight:
      return "right";
    default:
      return "middle";
  }
}

}  // namespace

// Tries the event's alternatives one after another; each branch returns, so the order matters only
// for the last one.
std::string InputRecording::line_of(const live::InputEvent& event) {
  if (const auto* key = std::get_if<live::KeyPress>(&event)) return "key " + key->name;
  if (const auto* text = std::get_if<live::TextInput>(&event)) return "text " + text->text;
  if (const auto* codes = std::get_if<live::ScanCodes>(&event)) {
    std::string line = "scancodes";
    for (std::uint8_t code : codes->codes) {
      // Room for the space, two hex digits and the closing NUL; a byte never needs more than two
      // digits.
      char buf[4];
      std::snprintf(buf, sizeof buf, " %02X", code);
      line += buf;
    }
    return line;
  }
  if (const auto* move = std::get_if<live::MouseMove>(&event)) {
    // Cells are the default unit and get no suffix, so a move in cells reads "mouse 12 5" and one
    // in pixels "mouse 12 5 pixel".
    const char* unit = move->unit == live::MouseUnit::kCell    ? ""
                       : move->unit == live::MouseUnit::kPixel ? " pixel"
                                                               : " virtual";
    return "mouse " + std::to_string(move->x) + " " + std::to_string(move->y) + unit;
  }
  if (const auto* change = std::get_if<live::MouseButtonChange>(&event)) {
    return std::string("button ") + button_name(change->button) + (change->down ? " down" : " up");
  }
  if (const auto* wheel = std::get_if<live::Wheel>(&event)) {
    return "wheel " + std::to_string(wheel->steps);
  }
  // With the other kinds ruled out, std::get expects a Pause and would throw for anything else.
  return "pause " + std::to_string(std::get<live::Pause>(event).ticks);
}

void InputRecording::add(const live::InputEvent& event) {
  out_ << line_of(event) << '\n';
  out_.flush();
}

}  // namespace pcscreen::frontend::terminal
