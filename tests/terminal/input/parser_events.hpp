// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/terminal/input/terminal_input_parser.hpp"
#include "live/input_event.hpp"

// Short spellings of the events the parser gives, and a readable form for failure messages.
namespace pcscreen::frontend::terminal::test {

using live::InputEvent;
using Events = std::vector<InputEvent>;

// Small builders wrap literals in the live event types, so an expected list can be written inline
// and compared with what the parser put out. parse_all runs a byte string through a new parser and
// returns the finished list, while describe and escaped turn events and raw bytes into text for
// assertion messages. No state is shared between calls.
inline InputEvent K(std::string name) {
  return live::KeyPress{std::move(name)};
}
inline InputEvent T(std::string text) {
  return live::TextInput{std::move(text)};
}
inline InputEvent Move(int col, int row) {
  return live::MouseMove{col, row, live::MouseUnit::kCell};
}
inline InputEvent Press(pc::MouseButton button) {
  return live::MouseButtonChange{button, true};
}
inline InputEvent Release(pc::MouseButton button) {
  return live::MouseButtonChange{button, false};
}
inline InputEvent W(int steps) {
  return live::Wheel{steps};
}
inline constexpr pc::MouseButton kLeft = pc::MouseButton::kLeft;
inline constexpr pc::MouseButton kMiddle = pc::MouseButton::kMiddle;
inline constexpr pc::MouseButton kRight = pc::MouseButton::kRight;

// A backslash is escaped as well, so a literal one can't be read as the start of a hex escape.
inline std::string escaped(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) {
    // Where char is signed, 0xC3 would be negative, fail the range test and print sign-extended,
    // so the byte is made unsigned first.
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", b);
      out += hex;
    }
  }
  return out;
}

inline std::string describe(const InputEvent& event) {
  if (const auto* k = std::get_if<live::KeyPress>(&event)) return "key " + k->name;
  if (const auto* t = std::get_if<live::TextInput>(&event)) return "text " + escaped(t->text);
  if (const auto* m = std::get_if<live::MouseMove>(&event)) {
    return "move " + std::to_string(m->x) + "," + std::to_string(m->y);
  }
  if (const auto* b = std::get_if<live::MouseButtonChange>(&event)) {
    return std::string(b->down ? "press " : "release ") +
           std::to_string(static_cast<int>(b->button));
  }
  if (const auto* w = std::get_if<live::Wheel>(&event)) return "wheel " + std::to_string(w->steps);
  return "other";
}

inline std::string describe(const Events& events) {
  std::string out = "[";
  for (const InputEvent& e : events) {
    // Size 1 means just the opening bracket is there, so no separator precedes the first event.
    if (out.size() > 1) out += "; ";
    out += describe(e);
  }
  return out + "]";
}

// Everything `bytes` gives, fed at once and then, when something still waits, decided as
// after the timeout.
inline Events parse_all(std::string_view bytes) {
  TerminalInputParser parser;
  Events out;
  parser.feed(bytes, live::Clock::time_point{}, out);
  // The flush stands in for the timer, so no real time has to pass.
  if (parser.pending_deadline()) parser.flush_pending(out);
  return out;
}

}  // namespace pcscreen::frontend::terminal::test
