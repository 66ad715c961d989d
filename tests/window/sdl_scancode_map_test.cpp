// SPDX-License-Identifier: MIT
#include <SDL_keyboard.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "frontend/window/sdl_scancode_map.hpp"
#include "pc/core/machine.hpp"
#include "platform/regs.hpp"

// Every SDL scancode of the map: the set-1 bytes a PC keyboard sends for the key at that
// place, and the words the keyboard BIOS then reports (INT 16h 10h), alone and with Shift.
namespace pcscreen::frontend::window {
namespace {

using platform::Regs;
using Bytes = std::vector<std::uint8_t>;

// Checks the translation of SDL scancodes into PC keyboard bytes, and what an emulated machine's
// BIOS makes of those bytes. One table row per key drives the parameterized tests, first on the
// bytes alone and then through a new machine, where the bytes are sent and the buffered words read
// back. Pause and Print Screen have tests of their own because their bytes depend on the modifiers
// held. Chords and lock keys then check sequences in which one key changes the meaning of the
// next.
struct KeyRow {
  SDL_Scancode sdl;
  // The release code is this value with bit 7 set, so A is 1Eh when pressed and 9Eh when released.
  std::uint8_t make;
  bool grey;             // sent after E0h
  // The high byte is normally the scan code and the low byte the character: 1E61h is key 1Eh
  // giving 'a'. Grey cursor keys carry E0h in the low byte instead.
  std::uint16_t normal;  // the word the key gives, 0 for none
  std::uint16_t shifted;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so it has
// to stay in the namespace of the row type.
void PrintTo(const KeyRow& row, std::ostream* os) {
  *os << SDL_GetScancodeName(row.sdl);
}

// clang-format off
constexpr KeyRow kRows[] = {
    {SDL_SCANCODE_A, 0x1E, false, 0x1E61, 0x1E41}, {SDL_SCANCODE_B, 0x30, false, 0x3062, 0x3042},
    {SDL_SCANCODE_C, 0x2E, false, 0x2E63, 0x2E43}, {SDL_SCANCODE_D, 0x20, false, 0x2064, 0x2044},
    {SDL_SCANCODE_E, 0x12, false, 0x1265, 0x1245}, {SDL_SCANCODE_F, 0x21, false, 0x2166, 0x2146},
    {SDL_SCANCODE_G, 0x22, false, 0x2267, 0x2247}, {SDL_SCANCODE_H, 0x23, false, 0x2368, 0x2348},
    {SDL_SCANCODE_I, 0x17, false, 0x1769, 0x1749}, {SDL_SCANCODE_J, 0x24, false, 0x246A, 0x244A},
    {SDL_SCANCODE_K, 0x25, false, 0x256B, 0x254B}, {SDL_SCANCODE_L, 0x26, false, 0x266C, 0x264C},
    {SDL_SCANCODE_M, 0x32, false, 0x326D, 0x324D}, {SDL_SCANCODE_N, 0x31, false, 0x316E, 0x314E},
    {SDL_SCANCODE_O, 0x18, false, 0x186F, 0x184F}, {SDL_SCANCODE_P, 0x19, false, 0x1970, 0x1950},
    {SDL_SCANCODE_Q, 0x10, false, 0x1071, 0x1051}, {SDL_SCANCODE_R, 0x13, false, 0x1372, 0x1352},
    {SDL_SCANCODE_S, 0x1F, false, 0x1F73, 0x1F53}, {SDL_SCANCODE_T, 0x14, false, 0x1474, 0x1454},
    {SDL_SCANCODE_U, 0x16, false, 0x1675, 0x1655}, {SDL_SCANCODE_V, 0x2F, false, 0x2F76, 0x2F56},
    {SDL_SCANCODE_W, 0x11, false, 0x1177, 0x1157}, {SDL_SCANCODE_X, 0x2D, false, 0x2D78, 0x2D58},
    {SDL_SCANCODE_Y, 0x15, false, 0x1579, 0x1559}, {SDL_SCANCODE_Z, 0x2C, false, 0x2C7A, 0x2C5A},
    {SDL_SCANCODE_1, 0x02, false, 0x0231, 0x0221}, {SDL_SCANCODE_2, 0x03, false, 0x0332, 0x0340},
    {SDL_SCANCODE_3, 0x04, false, 0x0433, 0x0423}, {SDL_SCANCODE_4, 0x05, false, 0x0534, 0x0524},
    {SDL_SCANCODE_5, 0x06, false, 0x0635, 0x0625}, {SDL_SCANCODE_6, 0x07, false, 0x0736, 0x075E},
    {SDL_SCANCODE_7, 0x08, false, 0x0837, 0x0826}, {SDL_SCANCODE_8, 0x09, false, 0x0938, 0x092A},
    {SDL_SCANCODE_9, 0x0A, false, 0x0A39, 0x0A28}, {SDL_SCANCODE_0, 0x0B, false, 0x0B30, 0x0B29},
    {SDL_SCANCODE_RETURN, 0x1C, false, 0x1C0D, 0x1C0D},
    {SDL_SCANCODE_ESCAPE, 0x01, false, 0x011B, 0x011B},
    {SDL_SCANCODE_BACKSPACE, 0x0E, false, 0x0E08, 0x0E08},
    {SDL_SCANCODE_TAB, 0x0F, false, 0x0F09, 0x0F00},
    {SDL_SCANCODE_SPACE, 0x39, false, 0x3920, 0x3920},
    {SDL_SCANCODE_MINUS, 0x0C, false, 0x0C2D, 0x0C5F},
    {SDL_SCANCODE_EQUALS, 0x0D, false, 0x0D3D, 0x0D2B},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, false, 0x1A5B, 0x1A7B},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, false, 0x1B5D, 0x1B7D},
    {SDL_SCANCODE_BACKSLASH, 0x2B, false, 0x2B5C, 0x2B7C},
    {SDL_SCANCODE_NONUSHASH, 0x2B, false, 0x2B5C, 0x2B7C},
    {SDL_SCANCODE_SEMICOLON, 0x27, false, 0x273B, 0x273A},
    {SDL_SCANCODE_APOSTROPHE, 0x28, false, 0x2827, 0x2822},
    {SDL_SCANCODE_GRAVE, 0x29, false, 0x2960, 0x297E},
    {SDL_SCANCODE_COMMA, 0x33, false, 0x332C, 0x333C},
    {SDL_SCANCODE_PERIOD, 0x34, false, 0x342E, 0x343E},
    {SDL_SCANCODE_SLASH, 0x35, false, 0x352F, 0x353F},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, false, 0, 0},
    {SDL_SCANCODE_F1, 0x3B, false, 0x3B00, 0x5400}, {SDL_SCANCODE_F2, 0x3C, false, 0x3C00, 0x5500},
    {SDL_SCANCODE_F3, 0x3D, false, 0x3D00, 0x5600}, {SDL_SCANCODE_F4, 0x3E, false, 0x3E00, 0x5700},
    {SDL_SCANCODE_F5, 0x3F, false, 0x3F00, 0x5800}, {SDL_SCANCODE_F6, 0x40, false, 0x4000, 0x5900},
    {SDL_SCANCODE_F7, 0x41, false, 0x4100, 0x5A00}, {SDL_SCANCODE_F8, 0x42, false, 0x4200, 0x5B00},
    {SDL_SCANCODE_F9, 0x43, false, 0x4300, 0x5C00}, {SDL_SCANCODE_F10, 0x44, false, 0x4400, 0x5D00},
    {SDL_SCANCODE_F11, 0x57, false, 0x8500, 0x8700}, {SDL_SCANCODE_F12, 0x58, false, 0x8600, 0x8800},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, false, 0, 0},
    {SDL_SCANCODE_INSERT, 0x52, true, 0x52E0, 0x52E0}, {SDL_SCANCODE_HOME, 0x47, true, 0x47E0, 0x47E0},
    {SDL_SCANCODE_PAGEUP, 0x49, true, 0x49E0, 0x49E0}, {SDL_SCANCODE_DELETE, 0x53, true, 0x53E0, 0x53E0},
    {SDL_SCANCODE_END, 0x4F, true, 0x4FE0, 0x4FE0}, {SDL_SCANCODE_PAGEDOWN, 0x51, true, 0x51E0, 0x51E0},
    {SDL_SCANCODE_RIGHT, 0x4D, true, 0x4DE0, 0x4DE0}, {SDL_SCANCODE_LEFT, 0x4B, true, 0x4BE0, 0x4BE0},
    {SDL_SCANCODE_DOWN, 0x50, true, 0x50E0, 0x50E0}, {SDL_SCANCODE_UP, 0x48, true, 0x48E0, 0x48E0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, false, 0, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x35, true, 0xE02F, 0xE02F},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, false, 0x372A, 0x372A},
    {SDL_SCANCODE_KP_MINUS, 0x4A, false, 0x4A2D, 0x4A2D},
    {SDL_SCANCODE_KP_PLUS, 0x4E, false, 0x4E2B, 0x4E2B},
    {SDL_SCANCODE_KP_ENTER, 0x1C, true, 0xE00D, 0xE00D},
    // Num Lock is off: the keypad moves, and Shift types its digits.
    {SDL_SCANCODE_KP_1, 0x4F, false, 0x4F00, 0x4F31}, {SDL_SCANCODE_KP_2, 0x50, false, 0x5000, 0x5032},
    {SDL_SCANCODE_KP_3, 0x51, false, 0x5100, 0x5133}, {SDL_SCANCODE_KP_4, 0x4B, false, 0x4B00, 0x4B34},
    {SDL_SCANCODE_KP_5, 0x4C, false, 0x4C00, 0x4C35}, {SDL_SCANCODE_KP_6, 0x4D, false, 0x4D00, 0x4D36},
    {SDL_SCANCODE_KP_7, 0x47, false, 0x4700, 0x4737}, {SDL_SCANCODE_KP_8, 0x48, false, 0x4800, 0x4838},
    {SDL_SCANCODE_KP_9, 0x49, false, 0x4900, 0x4939}, {SDL_SCANCODE_KP_0, 0x52, false, 0x5200, 0x5230},
    {SDL_SCANCODE_KP_PERIOD, 0x53, false, 0x5300, 0x532E},
    // Keys the BIOS gives no word for.
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, false, 0, 0},
    {SDL_SCANCODE_APPLICATION, 0x5D, true, 0, 0},
    {SDL_SCANCODE_SYSREQ, 0x54, false, 0, 0},
    {SDL_SCANCODE_LCTRL, 0x1D, false, 0, 0},  {SDL_SCANCODE_LSHIFT, 0x2A, false, 0, 0},
    {SDL_SCANCODE_LALT, 0x38, false, 0, 0},   {SDL_SCANCODE_LGUI, 0x5B, true, 0, 0},
    {SDL_SCANCODE_RCTRL, 0x1D, true, 0, 0},   {SDL_SCANCODE_RSHIFT, 0x36, false, 0, 0},
    {SDL_SCANCODE_RALT, 0x38, true, 0, 0},    {SDL_SCANCODE_RGUI, 0x5C, true, 0, 0},
};
// clang-format on

constexpr std::uint8_t kLeftShift = 0x2A;

// Turns the optional result into plain bytes for comparison. An empty result is valid and means a
// mapped key that sends nothing, as when Pause is released, so an unmapped key needs a different
// value.
Bytes bytes_of(SDL_Scancode code, bool pressed, HeldModifiers held = {}) {
  const auto s = pc_scan_codes(code, pressed, held);
  if (!s) return {0xFF, 0xFF};  // never a real sequence: fails every comparison
  return Bytes(s->codes().begin(), s->codes().end());
}

// Empties the keyboard buffer and returns its words, oldest first. A second call returns just what
// was typed since.
std::vector<std::uint16_t> words(pc::Machine& m) {
  std::vector<std::uint16_t> out;
  // The BIOS read waits for a key when the buffer is empty, so the count is checked before each
  // call.
  while (m.keyboard().buffered() > 0) {
    // Function 10h is the extended read, which reports F11, F12 and the E0h of the grey keys. AX
    // also receives the word, so the registers are set up again for each read.
    Regs r{.ax = 0x1000};
    m.interrupt(0x16, r);
    out.push_back(r.ax);
  }
  return out;
}

void send(pc::Machine& m, const Bytes& bytes) {
  m.keyboard().send_scan_codes(bytes);
}

// Zero in the table means no word at all, not a word of value zero. Ctrl+Break does give the word
// 0000h, so its tests compare against a vector directly instead of using this.
std::vector<std::uint16_t> expected_words(std::uint16_t word) {
  return word == 0 ? std::vector<std::uint16_t>{} : std::vector<std::uint16_t>{word};
}

class SdlScancodeMap : public testing::TestWithParam<KeyRow> {};

TEST_P(SdlScancodeMap, GivesTheSetOneMakeAndBreakCodes) {
  const KeyRow& row = GetParam();
  // For the grey Insert key, 52h becomes D2h, and the release is E0h D2h: the prefix is repeated
  // and keeps its own value.
  const auto release = static_cast<std::uint8_t>(row.make | 0x80);
  EXPECT_EQ(bytes_of(row.sdl, true), (row.grey ? Bytes{0xE0, row.make} : Bytes{row.make}));
  EXPECT_EQ(bytes_of(row.sdl, false), (row.grey ? Bytes{0xE0, release} : Bytes{release}));
  // The modifiers held change only Pause and Print Screen.
  EXPECT_EQ(bytes_of(row.sdl, true, {true, true, true}), bytes_of(row.sdl, true));
}

// Uses a new machine for each key, so lock states and buffered words can't carry over from one row
// to the next.
TEST_P(SdlScancodeMap, TheBiosReportsTheKeysWord) {
  const KeyRow& row = GetParam();
  pc::Machine m;
  send(m, bytes_of(row.sdl, true));
  send(m, bytes_of(row.sdl, false));
  EXPECT_EQ(words(m), expected_words(row.normal));
  // The low four bits are the two Shift keys, Ctrl and Alt. The upper bits are masked off because
  // the lock keys and Insert in the table toggle them, and a toggle outlasts the release.
  EXPECT_EQ(m.bios_byte(0x17) & 0x0F, 0) << "no modifier left held";
}

TEST_P(SdlScancodeMap, TheBiosReportsTheKeysWordWithShift) {
  const KeyRow& row = GetParam();
  pc::Machine m;
  // Shift goes down before the key and comes up after it, so the BIOS sees it held for the whole
  // keystroke. Its release byte is 2Ah | 80h = AAh.
  send(m, {kLeftShift});
  send(m, bytes_of(row.sdl, true));
  send(m, bytes_of(row.sdl, false));
  send(m, {kLeftShift | 0x80});
  EXPECT_EQ(words(m), expected_words(row.shifted));
}

// GoogleTest requires unique test names made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryKey, SdlScancodeMap, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<KeyRow>& row) {
                           std::string name = SDL_GetScancodeName(row.param.sdl);
                           // Keys such as minus and equals both become a single underscore here;
                           // the row index added below keeps their names apart. The cast is needed
                           // because isalnum is undefined for negative char values.
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name + "_" + std::to_string(row.index);
                         });

// Compares the map with the table in both directions, so a key added to one and not the other
// fails.
TEST(SdlScancodeMapCoverage, TheMapHoldsExactlyTheTablesKeysWithPauseAndPrintScreen) {
  std::vector<SDL_Scancode> expected;
  for (const KeyRow& row : kRows)
    expected.push_back(row.sdl);
  expected.push_back(SDL_SCANCODE_PAUSE);
  expected.push_back(SDL_SCANCODE_PRINTSCREEN);
  // The vector comparison depends on order, so the map has to list its scancodes in ascending
  // order and without repeats. The binary search below needs the sorting as well.
  std::sort(expected.begin(), expected.end());
  const auto mapped = mapped_scancodes();
  EXPECT_EQ(std::vector<SDL_Scancode>(mapped.begin(), mapped.end()), expected);
  // Goes through the whole SDL range. Even a release that sends nothing must return a value for a
  // known key, while an unknown one returns none.
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const auto sdl = static_cast<SDL_Scancode>(code);
    const bool known = std::binary_search(expected.begin(), expected.end(), sdl);
    EXPECT_EQ(pc_scan_codes(sdl, true).has_value(), known) << code;
    EXPECT_EQ(pc_scan_codes(sdl, false).has_value(), known) << code;
  }
}

TEST(SdlPauseKey, PauseSendsItsSixBytesOnThePressAndTypesNothing) {
  // Press and release codes go out together: E1h 1Dh 45h, then the same codes with bit 7 set.
  // Nothing is left to send when the key comes up.
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PAUSE, true), (Bytes{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PAUSE, false), Bytes{});
  pc::Machine m;
  send(m, bytes_of(SDL_SCANCODE_PAUSE, true));
  EXPECT_EQ(words(m), std::vector<std::uint16_t>{});
  // 1Dh and 45h alone are Ctrl and Num Lock. The BIOS has to treat them as part of the E1h
  // sequence, or it would hold Ctrl or toggle the lock.
  EXPECT_EQ(m.bios_byte(0x17), 0) << "no Ctrl held, Num Lock as it was";
}

TEST(SdlPauseKey, CtrlWithPauseIsCtrlBreak) {
  const HeldModifiers ctrl{.ctrl = true};
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PAUSE, true, ctrl), (Bytes{0xE0, 0x46, 0xE0, 0xC6}));
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PAUSE, false, ctrl), Bytes{});
  // The right Ctrl sends an E0h prefix and the left one doesn't, so each is tried on its own
  // machine.
  for (const SDL_Scancode ctrl_key : {SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL}) {
    pc::Machine m;
    int breaks = 0;
    // The BIOS calls interrupt 1Bh on Ctrl+Break; the routine bound here counts the calls.
    m.set_vector(0x1B, m.bind_interrupt_routine("break", [&](Regs&) { ++breaks; }));
    send(m, {0x1E, 0x9E});  // a key waiting, which Break clears
    send(m, bytes_of(ctrl_key, true));
    send(m, bytes_of(SDL_SCANCODE_PAUSE, true, ctrl));
    send(m, bytes_of(SDL_SCANCODE_PAUSE, false, ctrl));
    send(m, bytes_of(ctrl_key, false));
    EXPECT_EQ(breaks, 1);
    // The buffered 'a' (1E61h) is gone and a single zero word has taken its place.
    EXPECT_EQ(words(m), std::vector<std::uint16_t>{0x0000});
    // Bit 7 of BIOS data byte 71h records that Break was pressed.
    EXPECT_NE(m.bios_byte(0x71) & 0x80, 0);
  }
}

TEST(SdlPrintScreen, SendsTheFormOfItsModifiers) {
  // With no modifier held, the key is wrapped in an extra Shift, E0h 2Ah, and the release undoes
  // the two parts in reverse order. With Shift or Ctrl held the extra Shift is dropped, and with
  // Alt the key becomes the single code 54h.
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PRINTSCREEN, true), (Bytes{0xE0, 0x2A, 0xE0, 0x37}));
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PRINTSCREEN, false), (Bytes{0xE0, 0xB7, 0xE0, 0xAA}));
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PRINTSCREEN, true, {.shift = true}), (Bytes{0xE0, 0x37}));
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PRINTSCREEN, false, {.ctrl = true}), (Bytes{0xE0, 0xB7}));
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PRINTSCREEN, true, {.alt = true}), Bytes{0x54});
  EXPECT_EQ(bytes_of(SDL_SCANCODE_PRINTSCREEN, false, {.alt = true}), Bytes{0xD4});
  pc::Machine m;
  send(m, bytes_of(SDL_SCANCODE_PRINTSCREEN, true));
  send(m, bytes_of(SDL_SCANCODE_PRINTSCREEN, false));
  EXPECT_EQ(words(m), std::vector<std::uint16_t>{});
  // The extra Shift must be released with the key, or later letters would come out shifted.
  EXPECT_EQ(m.bios_byte(0x17) & 0x0F, 0);
}

// Keys in combination, as a user types them on the window.
struct Chord {
  const char* what;
  std::vector<SDL_Scancode> keys;  // pressed in order, released in reverse
  // The words expected in the buffer once all keys are up, in order; empty when the chord types
  // nothing.
  std::vector<std::uint16_t> words;
};

void PrintTo(const Chord& chord, std::ostream* os) {
  *os << chord.what;
}

class SdlChords : public testing::TestWithParam<Chord> {};

// The modifiers held aren't passed to the translation, because the keys in these chords don't
// depend on them. A chord with Pause or Print Screen would need them passed.
TEST_P(SdlChords, GiveThePcWords) {
  pc::Machine m;
  const Chord& chord = GetParam();
  for (const SDL_Scancode key : chord.keys)
    send(m, bytes_of(key, true));
  // Releasing in reverse keeps the modifier, pressed first, down until the other keys are up. The
  // Alt and keypad chord relies on this: the digits add up to 6 * 10 + 5 = 65, and releasing Alt
  // delivers that as the character 41h with scan code 0.
  for (auto key = chord.keys.rbegin(); key != chord.keys.rend(); ++key)
    send(m, bytes_of(*key, false));
  EXPECT_EQ(words(m), chord.words);
  EXPECT_EQ(m.bios_byte(0x17) & 0x0F, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Typing, SdlChords,
    testing::Values(
        Chord{"Ctrl+C with the right Ctrl", {SDL_SCANCODE_RCTRL, SDL_SCANCODE_C}, {0x2E03}},
        Chord{"Alt+X with AltGr", {SDL_SCANCODE_RALT, SDL_SCANCODE_X}, {0x2D00}},
        Chord{"Ctrl+Left", {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LEFT}, {0x73E0}},
        Chord{"Ctrl+keypad Enter", {SDL_SCANCODE_LCTRL, SDL_SCANCODE_KP_ENTER}, {0xE00A}},
        Chord{"Alt+F4", {SDL_SCANCODE_LALT, SDL_SCANCODE_F4}, {0x6B00}},
        Chord{"Shift with the right Shift", {SDL_SCANCODE_RSHIFT, SDL_SCANCODE_Q}, {0x1051}},
        Chord{"Alt with 6, 5 on the keypad",
              {SDL_SCANCODE_LALT, SDL_SCANCODE_KP_6, SDL_SCANCODE_KP_5},
              {0x0041}},
        Chord{"Ctrl+Scroll Lock is Ctrl+Break",
              {SDL_SCANCODE_LCTRL, SDL_SCANCODE_SCROLLLOCK},
              {0x0000}},
        Chord{"Ctrl+Alt+Del gives nothing",
              {SDL_SCANCODE_LCTRL, SDL_SCANCODE_LALT, SDL_SCANCODE_DELETE},
              {}}));

TEST(SdlLockKeys, NumLockAndCapsLockToggleAsOnAPc) {
  pc::Machine m;
  const auto tap = [&](SDL_Scancode key) {
    send(m, bytes_of(key, true));
    send(m, bytes_of(key, false));
  };
  // Num Lock turns keypad 8 from 4800h into 4838h, the digit, and leaves the grey arrow at 48E0h.
  // Caps Lock makes the letter a capital but leaves 1 as it is, where Shift would give 0221h.
  tap(SDL_SCANCODE_NUMLOCKCLEAR);
  tap(SDL_SCANCODE_KP_8);
  tap(SDL_SCANCODE_UP);  // the grey arrow is not the keypad's
  tap(SDL_SCANCODE_CAPSLOCK);
  tap(SDL_SCANCODE_A);
  tap(SDL_SCANCODE_1);
  EXPECT_EQ(words(m), (std::vector<std::uint16_t>{0x4838, 0x48E0, 0x1E41, 0x0231}));
  // Bit 5 is Num Lock and bit 6 is Caps Lock; both stay set after their keys are released.
  EXPECT_EQ(m.bios_byte(0x17) & 0x60, 0x60) << "Num Lock and Caps Lock on";
}

}  // namespace
}  // namespace pcscreen::frontend::window
