#include "frontend/terminal/terminal_modes.hpp"

namespace pcscreen::frontend::terminal {

namespace {

constexpr const char* kAlternateScreenOn = "\x1b[?1049h";
constexpr const char* kAlternateScreenOff = "\x1b[?1049l";
constexpr const char* kClear = "\x1b[0m\x1b[H\x1b[2J";
// 1000 buttons, 1002 motion with a button held, 1003 every motion, 1006 SGR coordinates.
constexpr const char* kMouseOn = "\x1b[?1000h\x1b[?1002h\x1b[?1003h\x1b[?1006h";
constexpr const char* kMouseOff = "\x1b[?1006l\x1b[?1003l\x1b[?1002l\x1b[?1000l";
constexpr const char* kPasteOn = "\x1b[?2004h";
constexpr const char* kPasteOff = "\x1b[?2004l";
constexpr const char* kKeyboardProtocolPush = "";
constexpr const char* kKeyboardProtocolPop = "\x1b[<u";
constexpr const char* kEndSynchronized = "\x1b[?2026l";
constexpr const char* kResetAttributes = "\x1b[0m";
constexpr const char* kCursorDefaultShape = "\x1b[0 q";
constexpr const char* kCursorShown = "\x1b[?25h";

}  // namespace

std::string enter_sequence() {
  return std::string(kAlternateScreenOn) + kClear + kMouseOn + kPasteOn + kKeyboardProtocolPush;
}

std::string leave_sequence() {
  return std::string(kEndSynchronized) + kResetAttributes + kKeyboardProtocolPop + kPasteOff +
         kMouseOff + kCursorDefaultShape + kCursorShown + kAlternateScreenOff;
}

}  // namespace pcscreen::frontend::terminal
