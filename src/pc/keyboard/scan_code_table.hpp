// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::pc {

// Scan codes (set 1, as the keyboard controller delivers them) of the keys the BIOS treats
// specially.
namespace scan {
inline constexpr std::uint8_t kEscape = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kCtrl = 0x1D;
inline constexpr std::uint8_t kLeftShift = 0x2A;
inline constexpr std::uint8_t kRightShift = 0x36;
inline constexpr std::uint8_t kAlt = 0x38;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kCapsLock = 0x3A;
inline constexpr std::uint8_t kF1 = 0x3B;
inline constexpr std::uint8_t kF10 = 0x44;
inline constexpr std::uint8_t kNumLock = 0x45;
inline constexpr std::uint8_t kScrollLock = 0x46;  // with Ctrl: Break
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
inline constexpr std::uint8_t kSysRq = 0x54;  // Alt+Print Screen on the enhanced keyboard
inline constexpr std::uint8_t kF11 = 0x57;
inline constexpr std::uint8_t kF12 = 0x58;
inline constexpr std::uint8_t kExtended = 0xE0;     // prefix of the grey keys
inline constexpr std::uint8_t kPausePrefix = 0xE1;  // Pause: E1h 1Dh 45h, then released
inline constexpr std::uint8_t kRelease = 0x80;      // or-ed into a make code
}  // namespace scan

// The BIOS key words (scan code high, character low) of one key in each shift state; 0 where
// the combination produces no key.
struct KeyWords {
  std::uint16_t normal = 0;
  std::uint16_t shift = 0;
  std::uint16_t ctrl = 0;
  std::uint16_t alt = 0;
};

// The translation of the US keyboard by an enhanced (101/102-key) BIOS, for the keys without the
// E0h prefix. The keypad keys 47h-53h give their cursor words as `normal` and their digits as
// `shift` (Num Lock inverts the choice).
KeyWords key_words(std::uint8_t scan_code);
// The grey keys sent with the E0h prefix (keypad Enter and /, the separate cursor block).
KeyWords extended_key_words(std::uint8_t scan_code);

bool is_letter_key(std::uint8_t scan_code);
bool is_keypad_key(std::uint8_t scan_code);  // 47h-53h without 4Ah and 4Eh
// The digit of a keypad key (0-9), or -1.
int keypad_digit(std::uint8_t scan_code);

}  // namespace pcscreen::pc
