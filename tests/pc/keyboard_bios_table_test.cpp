// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc/keyboard/input_exhausted.hpp"
#include "pc_test_calls.hpp"

// What the keyboard BIOS makes of raw set-1 scan codes: the word that the compatible functions
// (00h, 01h) and the enhanced functions (10h, 11h) report, and the lock and insert state it
// leaves at 40h:17h. Words come from the key tables of an enhanced US keyboard BIOS.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using Codes = std::vector<std::uint8_t>;
constexpr std::optional<std::uint16_t> kNoWord;

// 40h:17h bits that outlast a keystroke.
constexpr std::uint8_t kNum = 0x20;
constexpr std::uint8_t kCaps = 0x40;
constexpr std::uint8_t kIns = 0x80;

struct KeyboardCase {
  const char* what;
  Codes codes;
  std::optional<std::uint16_t> compatible;  // 00h/01h; empty: skipped by them
  std::optional<std::uint16_t> enhanced;    // 10h/11h; empty: no word was stored
  std::uint8_t locks;                       // 40h:17h AND F0h afterwards
};

Codes operator+(Codes a, const Codes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Codes key(std::uint8_t s) {
  return {s, static_cast<std::uint8_t>(s | 0x80)};
}
Codes grey(std::uint8_t s) {
  return {0xE0, s, 0xE0, static_cast<std::uint8_t>(s | 0x80)};
}
Codes with(std::uint8_t modifier, const Codes& inner) {
  return Codes{modifier} + inner + Codes{static_cast<std::uint8_t>(modifier | 0x80)};
}
Codes right(std::uint8_t modifier, const Codes& inner) {
  return Codes{0xE0, modifier} + inner + Codes{0xE0, static_cast<std::uint8_t>(modifier | 0x80)};
}
const Codes kCapsOn = key(0x3A);
const Codes kNumOn = key(0x45);
constexpr std::uint8_t kCtrlKey = 0x1D;
constexpr std::uint8_t kShiftKey = 0x2A;
constexpr std::uint8_t kAltKey = 0x38;

KeyboardCase both(const char* what, Codes codes, std::uint16_t word, std::uint8_t locks = 0) {
  return {what, std::move(codes), word, word, locks};
}
KeyboardCase enhanced_only(const char* what, Codes codes, std::uint16_t word) {
  return {what, std::move(codes), kNoWord, word, 0};
}
KeyboardCase no_word(const char* what, Codes codes) {
  return {what, std::move(codes), kNoWord, kNoWord, 0};
}

Machine& inject(Machine& m, const Codes& codes) {
  m.keyboard().send_scan_codes(codes);
  return m;
}

class KeyboardBiosTable : public testing::TestWithParam<KeyboardCase> {};

TEST_P(KeyboardBiosTable, EnhancedFunctionsReportTheStoredWord) {
  const KeyboardCase& c = GetParam();
  Machine m;
  inject(m, c.codes);
  EXPECT_EQ(m.bios_byte(0x17), c.locks) << "locks and insert kept, modifiers released";
  EXPECT_EQ(m.keyboard().buffered(), c.enhanced ? 1u : 0u);
  const Regs peek = test_calls::keyboard(m, Regs{.ax = 0x1100});
  EXPECT_EQ(peek.zf(), !c.enhanced.has_value());
  if (!c.enhanced) return;
  EXPECT_EQ(peek.ax, *c.enhanced);
  EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x1000}).ax, *c.enhanced);
  EXPECT_EQ(m.keyboard().buffered(), 0u);
}

TEST_P(KeyboardBiosTable, CompatibleFunctionsReportTheEightyFourKeyWordOrSkipIt) {
  const KeyboardCase& c = GetParam();
  Machine m;
  inject(m, c.codes);
  const Regs peek = test_calls::keyboard(m, Regs{.ax = 0x0100});
  EXPECT_EQ(peek.zf(), !c.compatible.has_value());
  if (!c.compatible) {
    // A word these functions do not report is taken out, and a read then has nothing left.
    EXPECT_EQ(m.keyboard().buffered(), 0u);
    EXPECT_THROW(test_calls::keyboard(m, Regs{.ax = 0x0000}), InputExhausted);
    return;
  }
  EXPECT_EQ(peek.ax, *c.compatible);
  EXPECT_EQ(m.keyboard().buffered(), 1u) << "01h leaves the key in the buffer";
  EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x0000}).ax, *c.compatible);
  EXPECT_EQ(m.keyboard().buffered(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    ScanCodes, KeyboardBiosTable,
    testing::Values(
        both("a", key(0x1E), 0x1E61),
        // Caps Lock shifts letters only.
        both("Caps a", kCapsOn + key(0x1E), 0x1E41, kCaps),
        both("Caps Shift a", kCapsOn + with(kShiftKey, key(0x1E)), 0x1E61, kCaps),
        both("Caps 1", kCapsOn + key(0x02), 0x0231, kCaps),
        both("Caps semicolon", kCapsOn + key(0x27), 0x273B, kCaps),
        both("Caps bracket", kCapsOn + key(0x1A), 0x1A5B, kCaps),
        both("Caps comma", kCapsOn + key(0x33), 0x332C, kCaps),
        both("Caps backslash", kCapsOn + key(0x2B), 0x2B5C, kCaps),
        both("Caps backquote", kCapsOn + key(0x29), 0x2960, kCaps),
        both("Caps Shift 1", kCapsOn + with(kShiftKey, key(0x02)), 0x0221, kCaps),
        both("Caps keypad 7", kCapsOn + key(0x47), 0x4700, kCaps),
        // Num Lock shifts the keypad only, never the grey keys.
        both("Num keypad 7", kNumOn + key(0x47), 0x4737, kNum),
        both("Num Shift keypad 7", kNumOn + with(kShiftKey, key(0x47)), 0x4700, kNum),
        both("Num keypad dot", kNumOn + key(0x53), 0x532E, kNum),
        both("Num keypad 0 types 0 and keeps Insert", kNumOn + key(0x52), 0x5230, kNum),
        both("Num a", kNumOn + key(0x1E), 0x1E61, kNum),
        both("Num 1", kNumOn + key(0x02), 0x0231, kNum),
        both("Num minus", kNumOn + key(0x0C), 0x0C2D, kNum),
        both("Num Shift 8", kNumOn + with(kShiftKey, key(0x09)), 0x092A, kNum),
        both("Num F1", kNumOn + key(0x3B), 0x3B00, kNum),
        KeyboardCase{"Num grey Home", kNumOn + grey(0x47), 0x4700, 0x47E0, kNum},
        KeyboardCase{"Num grey Ins", kNumOn + grey(0x52), 0x5200, 0x52E0, kNum | kIns},
        both("Ins toggles Insert", key(0x52), 0x5200, kIns),
        // Ctrl with a digit or punctuation that has no control character gives no word.
        no_word("Ctrl+1", with(kCtrlKey, key(0x02))),
        both("Ctrl+2", with(kCtrlKey, key(0x03)), 0x0300),
        no_word("Ctrl+3", with(kCtrlKey, key(0x04))), no_word("Ctrl+5", with(kCtrlKey, key(0x06))),
        both("Ctrl+6", with(kCtrlKey, key(0x07)), 0x071E),
        no_word("Ctrl+9", with(kCtrlKey, key(0x0A))), no_word("Ctrl+0", with(kCtrlKey, key(0x0B))),
        both("Ctrl+minus", with(kCtrlKey, key(0x0C)), 0x0C1F),
        no_word("Ctrl+equals", with(kCtrlKey, key(0x0D))),
        no_word("Ctrl+semicolon", with(kCtrlKey, key(0x27))),
        no_word("Ctrl+comma", with(kCtrlKey, key(0x33))),
        // Words of the enhanced keyboard alone.
        enhanced_only("F11", key(0x57), 0x8500),
        enhanced_only("Shift+F12", with(kShiftKey, key(0x58)), 0x8800),
        enhanced_only("Ctrl+grey Up", with(kCtrlKey, grey(0x48)), 0x8DE0),
        enhanced_only("Ctrl+keypad 8", with(kCtrlKey, key(0x48)), 0x8D00),
        enhanced_only("Alt+Esc", with(kAltKey, key(0x01)), 0x0100),
        enhanced_only("Alt+Backspace", with(kAltKey, key(0x0E)), 0x0E00),
        enhanced_only("Ctrl+Tab", with(kCtrlKey, key(0x0F)), 0x9400),
        enhanced_only("Ctrl+keypad star", with(kCtrlKey, key(0x37)), 0x9600),
        enhanced_only("Alt+grey Home", with(kAltKey, grey(0x47)), 0x9700),
        // Grey keys as their 84-key twins.
        KeyboardCase{"keypad Enter", grey(0x1C), 0x1C0D, 0xE00D, 0},
        KeyboardCase{"Ctrl+keypad Enter", with(kCtrlKey, grey(0x1C)), 0x1C0A, 0xE00A, 0},
        KeyboardCase{"keypad slash", grey(0x35), 0x352F, 0xE02F, 0},
        KeyboardCase{"grey End", grey(0x4F), 0x4F00, 0x4FE0, 0},
        // Words both keyboards have, though their scan codes are in the enhanced range.
        both("keypad star", key(0x37), 0x372A),
        both("Ctrl+keypad PgUp", with(kCtrlKey, key(0x49)), 0x8400),
        both("Alt+1", with(kAltKey, key(0x02)), 0x7800),
        both("Alt+224 on the keypad", with(kAltKey, key(0x50) + key(0x50) + key(0x4B)), 0x00E0),
        // The right Ctrl and Alt (sent with E0h) act as the left ones.
        both("right Ctrl+a", right(kCtrlKey, key(0x1E)), 0x1E01),
        both("right Alt+x", right(kAltKey, key(0x2D)), 0x2D00),
        both("right Alt+65 on the keypad", right(kAltKey, key(0x4D) + key(0x4C)), 0x0041),
        // The number is typed when the last Alt is released.
        both("Alt+65 on the keypad with both Alt keys",
             with(kAltKey, right(kAltKey, key(0x4D)) + key(0x4C)), 0x0041)),
    [](const testing::TestParamInfo<KeyboardCase>& param) {
      std::string name;
      for (const char ch : std::string(param.param.what)) {
        name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      }
      return name;
    });

}  // namespace
}  // namespace pcscreen::pc
