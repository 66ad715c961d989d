// SPDX-License-Identifier: MIT
#pragma once

// The key codes FN_GET_KEY answers, and their names. A code is a character as itself (20h..FEh
// but 7Fh, and the three control characters 14h, 15h and 1Ch), a named key 101h..122h, Alt
// with a digit or letter 200h plus its character, or a mouse click 1000h. A key the driver has
// no code for (F11, F12, Ctrl+Up, Shift, Ctrl or Alt with an F-key, ...) is taken from the
// keyboard and answered as 0, KeyCode::kNone.

#include <cstdint>
#include <string>

namespace pcscreen {

enum class KeyCode : std::uint16_t {
  kNone = 0x000,
  kEnter = 0x101,
  kTab = 0x102,
  kEscape = 0x103,
  kBackspace = 0x104,
  kInsert = 0x105,
  kCtrlEnter = 0x106,
  kDelete = 0x107,
  kCtrlBackspace = 0x108,
  kUp = 0x109,
  kDown = 0x10A,
  kLeft = 0x10B,
  kRight = 0x10C,
  kPageUp = 0x10D,
  kPageDown = 0x10E,
  kCtrlLeft = 0x10F,
  kCtrlRight = 0x110,
  kShiftTab = 0x111,
  kHome = 0x112,
  kEnd = 0x113,
  kCtrlHome = 0x114,
  kCtrlEnd = 0x115,
  kCtrlPageUp = 0x116,
  kCtrlPageDown = 0x117,
  kF1 = 0x119,
  kF2 = 0x11A,
  kF3 = 0x11B,
  kF4 = 0x11C,
  kF5 = 0x11D,
  kF6 = 0x11E,
  kF7 = 0x11F,
  kF8 = 0x120,
  kF9 = 0x121,
  kF10 = 0x122,
  kAlt0 = 0x230,  // to kAlt0 + 9
  kAltA = 0x241,  // to kAltA + 25, Alt+Z
  kMouseClick = 0x1000,
};

constexpr std::uint16_t key_value(KeyCode code) {
  return static_cast<std::uint16_t>(code);
}
constexpr bool operator==(std::uint16_t value, KeyCode code) {
  return value == key_value(code);
}
// Alt with a letter ('a'..'z' or 'A'..'Z') or a digit.
constexpr KeyCode alt_key(char c) {
  if (c >= '0' && c <= '9') return static_cast<KeyCode>(key_value(KeyCode::kAlt0) + (c - '0'));
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z') return static_cast<KeyCode>(key_value(KeyCode::kAltA) + (c - 'A'));
  return KeyCode::kNone;
}
// F1..F10 (0 for any other number).
constexpr KeyCode function_key(int n) {
  return n >= 1 && n <= 10 ? static_cast<KeyCode>(key_value(KeyCode::kF1) + n - 1) : KeyCode::kNone;
}

// Whether FN_GET_KEY can answer `code` at all.
constexpr bool is_key_code(std::uint16_t code) {
  if (code >= 0x20 && code <= 0xFE) return code != 0x7F;
  if (code == 0x14 || code == 0x15 || code == 0x1C) return true;
  if (code >= key_value(KeyCode::kEnter) && code <= key_value(KeyCode::kCtrlPageDown)) return true;
  if (code >= key_value(KeyCode::kF1) && code <= key_value(KeyCode::kF10)) return true;
  if (code >= key_value(KeyCode::kAlt0) && code <= key_value(KeyCode::kAlt0) + 9) return true;
  if (code >= key_value(KeyCode::kAltA) && code <= key_value(KeyCode::kAltA) + 25) return true;
  return code == key_value(KeyCode::kMouseClick);
}

// The name of a key code, in the words Session::press_key and key scripts take, so that
// press_key(key_name(code)) types a key that answers `code`: "Enter", "PgDn", "Ctrl+Left",
// "F10", "Alt+X", "a", "Space", "Ctrl+T". A character above 7Fh (code page 437, typed with
// type_text) is "Character 82h", a click "Mouse click"; 0 and codes the driver never answers
// give "".
inline std::string key_name(std::uint16_t code) {
  struct Named {
    KeyCode code;
    const char* name;
  };
  static constexpr Named kNamed[] = {
      {KeyCode::kEnter, "Enter"},
      {KeyCode::kTab, "Tab"},
      {KeyCode::kEscape, "Esc"},
      {KeyCode::kBackspace, "Backspace"},
      {KeyCode::kInsert, "Insert"},
      {KeyCode::kCtrlEnter, "Ctrl+Enter"},
      {KeyCode::kDelete, "Delete"},
      {KeyCode::kCtrlBackspace, "Ctrl+Backspace"},
      {KeyCode::kUp, "Up"},
      {KeyCode::kDown, "Down"},
      {KeyCode::kLeft, "Left"},
      {KeyCode::kRight, "Right"},
      {KeyCode::kPageUp, "PgUp"},
      {KeyCode::kPageDown, "PgDn"},
      {KeyCode::kCtrlLeft, "Ctrl+Left"},
      {KeyCode::kCtrlRight, "Ctrl+Right"},
      {KeyCode::kShiftTab, "Shift+Tab"},
      {KeyCode::kHome, "Home"},
      {KeyCode::kEnd, "End"},
      {KeyCode::kCtrlHome, "Ctrl+Home"},
      {KeyCode::kCtrlEnd, "Ctrl+End"},
      {KeyCode::kCtrlPageUp, "Ctrl+PgUp"},
      {KeyCode::kCtrlPageDown, "Ctrl+PgDn"},
      {KeyCode::kMouseClick, "Mouse click"},
  };
  if (!is_key_code(code)) return {};
  for (const Named& named : kNamed) {
    if (code == named.code) return named.name;
  }
  const auto offset = [&](KeyCode base) { return code - key_value(base); };
  if (code >= key_value(KeyCode::kF1) && code <= key_value(KeyCode::kF10)) {
    // Appended, not `"F" + std::to_string(...)`, which GCC 12 misreads as an overlapping copy.
    return std::string("F").append(std::to_string(offset(KeyCode::kF1) + 1));
  }
  if (code >= key_value(KeyCode::kAltA)) {
    return std::string("Alt+") + static_cast<char>('A' + offset(KeyCode::kAltA));
  }
  if (code >= key_value(KeyCode::kAlt0)) {
    return std::string("Alt+") + static_cast<char>('0' + offset(KeyCode::kAlt0));
  }
  if (code == 0x20) return "Space";
  if (code < 0x20) return std::string("Ctrl+") + static_cast<char>('@' + code);
  if (code < 0x7F) return std::string(1, static_cast<char>(code));
  static constexpr char kHex[] = "0123456789ABCDEF";
  return std::string("Character ") + kHex[code >> 4] + kHex[code & 15] + "h";
}

}  // namespace pcscreen
