// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string_view>

#include "input/input_session.hpp"
#include "input/key_translation.hpp"

namespace pcscreen::input {
namespace {

using testing::InputSession;
using K = pc::Keyboard;

// One key as the user types it, and the key code FN_GET_KEY must give for it.
struct KeyCase {
  const char* name;
  std::function<void(pc::Keyboard&)> type;
  std::uint16_t expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) {
  *os << c.name;
}

KeyCase text(const char* name, const char* typed, std::uint16_t expected) {
  return {name, [typed](pc::Keyboard& k) { k.type_text(typed); }, expected};
}
KeyCase key(const char* name, K::Key named, unsigned modifiers, std::uint16_t expected) {
  return {name, [=](pc::Keyboard& k) { k.press(named, modifiers); }, expected};
}
KeyCase with(const char* name, char c, unsigned modifiers, std::uint16_t expected) {
  return {name, [=](pc::Keyboard& k) { k.press_char(c, modifiers); }, expected};
}
KeyCase alt_number(const char* name, int code, std::uint16_t expected) {
  return {name, [=](pc::Keyboard& k) { k.type_alt_number(code); }, expected};
}
// A word stored straight into the BIOS buffer: scan code high, character low.
KeyCase word(const char* name, std::uint16_t bios_word, std::uint16_t expected) {
  return {name, [=](pc::Keyboard& k) { k.store_key(bios_word); }, expected};
}

class KeyTranslation : public ::testing::TestWithParam<KeyCase> {};

// The key is read with and without a mouse in use, and is consumed either way.
TEST_P(KeyTranslation, GetKeyGivesTheKeyCodeAndConsumesTheKey) {
  for (int buttons : {0, 2}) {
    SCOPED_TRACE(buttons);
    InputSession s(buttons);
    GetParam().type(s.keyboard());
    ASSERT_TRUE(s.client.key_ready());
    EXPECT_EQ(s.client.get_key(), GetParam().expected);
    EXPECT_EQ(s.client.status(), 0);
    EXPECT_FALSE(s.client.key_ready());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyTranslation,
    ::testing::Values(
        // Characters pass as themselves.
        text("a", "a", 0x61), text("A", "A", 0x41), text("Space", " ", 0x20),
        text("Tilde", "~", 0x7E), alt_number("Char80", 128, 0x80), alt_number("Char254", 254, 0xFE),
        alt_number("Char255", 255, 0x00),
        // Control characters: three pass, the named ones translate, the rest give 0.
        with("CtrlA", 'a', K::kCtrl, 0x00), with("CtrlT", 't', K::kCtrl, 0x14),
        with("CtrlU", 'u', K::kCtrl, 0x15), with("CtrlBackslash", '\\', K::kCtrl, 0x1C),
        key("Enter", K::Key::kEnter, K::kNone, 0x101), with("CtrlM", 'm', K::kCtrl, 0x101),
        key("Backspace", K::Key::kBackspace, K::kNone, 0x104), with("CtrlH", 'h', K::kCtrl, 0x104),
        key("Tab", K::Key::kTab, K::kNone, 0x102), with("CtrlI", 'i', K::kCtrl, 0x102),
        key("Esc", K::Key::kEscape, K::kNone, 0x103), with("CtrlBracket", '[', K::kCtrl, 0x103),
        key("CtrlEnter", K::Key::kEnter, K::kCtrl, 0x106), with("CtrlJ", 'j', K::kCtrl, 0x106),
        key("CtrlBackspace", K::Key::kBackspace, K::kCtrl, 0x108),
        key("ShiftTab", K::Key::kTab, K::kShift, 0x111),
        // Function keys, plain only.
        key("F1", K::Key::kF1, K::kNone, 0x119), key("F2", K::Key::kF2, K::kNone, 0x11A),
        key("F5", K::Key::kF5, K::kNone, 0x11D), key("F9", K::Key::kF9, K::kNone, 0x121),
        key("F10", K::Key::kF10, K::kNone, 0x122), key("ShiftF1", K::Key::kF1, K::kShift, 0),
        key("CtrlF1", K::Key::kF1, K::kCtrl, 0), key("AltF1", K::Key::kF1, K::kAlt, 0),
        key("ShiftF10", K::Key::kF10, K::kShift, 0),
        // Cursor and editing keys, and their Ctrl forms.
        key("Home", K::Key::kHome, K::kNone, 0x112), key("Up", K::Key::kUp, K::kNone, 0x109),
        key("PgUp", K::Key::kPageUp, K::kNone, 0x10D), key("Left", K::Key::kLeft, K::kNone, 0x10B),
        key("Right", K::Key::kRight, K::kNone, 0x10C), key("End", K::Key::kEnd, K::kNone, 0x113),
        key("Down", K::Key::kDown, K::kNone, 0x10A),
        key("PgDn", K::Key::kPageDown, K::kNone, 0x10E),
        key("Ins", K::Key::kInsert, K::kNone, 0x105), key("Del", K::Key::kDelete, K::kNone, 0x107),
        key("CtrlLeft", K::Key::kLeft, K::kCtrl, 0x10F),
        key("CtrlRight", K::Key::kRight, K::kCtrl, 0x110),
        key("CtrlPgUp", K::Key::kPageUp, K::kCtrl, 0x116),
        key("CtrlPgDn", K::Key::kPageDown, K::kCtrl, 0x117),
        key("CtrlHome", K::Key::kHome, K::kCtrl, 0x114),
        key("CtrlEnd", K::Key::kEnd, K::kCtrl, 0x115),
        // Alt with digits and letters.
        with("Alt0", '0', K::kAlt, 0x230), with("Alt1", '1', K::kAlt, 0x231),
        with("Alt9", '9', K::kAlt, 0x239), with("AltA", 'a', K::kAlt, 0x241),
        with("AltM", 'm', K::kAlt, 0x24D), with("AltQ", 'q', K::kAlt, 0x251),
        with("AltZ", 'z', K::kAlt, 0x25A),
        // Words no key of the table makes.
        word("Word0000", 0x0000, 0), word("CharFFWithScan", 0x39FF, 0),
        word("Char7FWithScan", 0x0E7F, 0x108), word("ScanOfNoKey", 0x5A00, 0),
        word("AltMinus", 0x8200, 0)),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Every function key and every Alt with a digit or a letter, typed one after another: each
// has its own entry in the tables, so each is checked.
TEST(KeyTranslation, EveryFunctionKeyAndEveryAltDigitAndLetterGiveTheirCodes) {
  InputSession s(0, "");
  const K::Key function_keys[] = {K::Key::kF1, K::Key::kF2, K::Key::kF3, K::Key::kF4, K::Key::kF5,
                                  K::Key::kF6, K::Key::kF7, K::Key::kF8, K::Key::kF9, K::Key::kF10};
  std::uint16_t expected = 0x119;
  for (const K::Key f : function_keys) {
    s.keyboard().press(f);
    EXPECT_EQ(s.client.get_key(), expected) << std::hex << expected;
    ++expected;
  }
  for (const char c : std::string_view("0123456789abcdefghijklmnopqrstuvwxyz")) {
    s.keyboard().press_char(c, K::kAlt);
    const auto upper = static_cast<std::uint16_t>(c >= 'a' ? c - 'a' + 'A' : c);
    EXPECT_EQ(s.client.get_key(), 0x200 + upper) << c;
  }
  EXPECT_FALSE(s.client.key_ready());
}

// Every word the BIOS can give translates into the key code space: no 118h, nothing between
// the named keys and Alt, nothing above the Alt codes.
TEST(KeyTranslation, EveryBiosWordGivesACodeOfTheKeySpace) {
  for (std::uint32_t w = 0; w <= 0xFFFF; ++w) {
    const std::uint16_t code = translate_key(static_cast<std::uint16_t>(w));
    const bool character = code >= 0x20 && code <= 0xFE && code != 0x7F;
    const bool passed_control = code == 0x00 || code == 0x14 || code == 0x15 || code == 0x1C;
    const bool named = code >= 0x101 && code <= 0x122 && code != 0x118;
    const bool alt = (code >= 0x230 && code <= 0x239) || (code >= 0x241 && code <= 0x25A);
    ASSERT_TRUE(character || passed_control || named || alt)
        << std::hex << "word " << w << " gave " << code;
    // A character is the BIOS word's own character.
    if (character) {
      ASSERT_EQ(code, w & 0xFF) << std::hex << "word " << w;
    }
  }
}

}  // namespace
}  // namespace pcscreen::input
