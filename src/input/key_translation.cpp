// SPDX-License-Identifier: MIT
#include "input/key_translation.hpp"

#include <array>
#include <cstddef>

namespace pcscreen::input {

namespace {

// A key as one number: its character when it has one, else 100h plus its scan code.
constexpr std::uint16_t kScanRaw = 0x100;

struct NamedKey {
  KeyCode code;
  std::uint16_t raw;
};

// clang-format off
constexpr std::array<NamedKey, 33> kKeyTable{{
    {KEY_BACKSPACE, 0x08},        // Backspace, Ctrl+H
    {KEY_TAB, 0x09},              // Tab, Ctrl+I
    {KEY_CTRL_ENTER, 0x0A},       // Ctrl+Enter, Ctrl+J
    {KEY_ENTER, 0x0D},            // Enter, Ctrl+M
    {KEY_ESCAPE, 0x1B},           // Esc, Ctrl+[
    {KEY_CTRL_BACKSPACE, 0x7F},
    {KEY_SHIFT_TAB, 0x10F},
    {KEY_F1, 0x13B}, {KEY_F2, 0x13C}, {KEY_F3, 0x13D}, {KEY_F4, 0x13E}, {KEY_F5, 0x13F},
    {KEY_F6, 0x140}, {KEY_F7, 0x141}, {KEY_F8, 0x142}, {KEY_F9, 0x143}, {KEY_F10, 0x144},
    {KEY_HOME, 0x147},
    {KEY_UP, 0x148},
    {KEY_PAGE_UP, 0x149},
    {KEY_LEFT, 0x14B},
    {KEY_RIGHT, 0x14D},
    {KEY_END, 0x14F},
    {KEY_DOWN, 0x150},
    {KEY_PAGE_DOWN, 0x151},
    {KEY_INSERT, 0x152},
    {KEY_DELETE, 0x153},
    {KEY_CTRL_LEFT, 0x173},
    {KEY_CTRL_RIGHT, 0x174},
    {KEY_CTRL_PAGE_UP, 0x184},
    {KEY_CTRL_PAGE_DOWN, 0x176},
    {KEY_CTRL_HOME, 0x177},
    {KEY_CTRL_END, 0x175},
}};

// Scan codes of Alt+0 to Alt+9, then Alt+A to Alt+Z.
constexpr std::array<std::uint8_t, 36> kAltScanTable{
    0x81, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x80,
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};
// clang-format on

constexpr std::size_t kAltDigits = 10;

// Characters that pass as themselves: 20h and above except 7Fh and FFh, and three control
// characters.
constexpr bool passes_as_itself(std::uint16_t raw) {
  if (raw >= 0xFF || raw == 0x7F) return false;
  return raw >= 0x20 || raw == 0x14 || raw == 0x15 || raw == 0x1C;
}

}  // namespace

KeyCode translate_key(std::uint16_t bios_key) {
  const auto character = static_cast<std::uint16_t>(bios_key & 0xFF);
  const auto scan_code = static_cast<std::uint16_t>(bios_key >> 8);
  const auto raw = static_cast<std::uint16_t>(character != 0 ? character : kScanRaw + scan_code);
  if (passes_as_itself(raw)) return raw;
  for (std::size_t i = kKeyTable.size(); i-- > 0;) {
    if (kKeyTable[i].raw == raw) return kKeyTable[i].code;
  }
  if (raw < kScanRaw) return KEY_NONE;
  for (std::size_t i = 0; i < kAltScanTable.size(); ++i) {
    if (kAltScanTable[i] != scan_code) continue;
    // 200h plus the digit's or the capital letter's character.
    return static_cast<KeyCode>(i < kAltDigits ? KEY_ALT_0 + i : KEY_ALT_A + (i - kAltDigits));
  }
  return KEY_NONE;
}

}  // namespace pcscreen::input
