// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <string>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using test_calls::dos;
using K = Keyboard::Key;
// Drives a Machine's keyboard by key, character, text, name or key combination, then checks what a
// program would see through INT 16h, the BIOS data area at segment 40h and the break interrupts.
// The table-driven part injects one keystroke per case and expects exactly one key word. The
// single tests cover the ring buffer, the compatible and enhanced reads, delivery held back by
// disabled interrupts, and what happens when input runs out. Most of them inject first and read
// afterwards, since a read with an empty buffer turns to the input source and throws if that has
// nothing.
constexpr unsigned kShift = Keyboard::kShift;
constexpr unsigned kCtrl = Keyboard::kCtrl;
constexpr unsigned kAlt = Keyboard::kAlt;

// Function 00h removes the word it returns, so a second call gives the next key. With an empty
// buffer it waits on the input source, and throws InputExhausted when there is none or it gives
// up.
std::uint16_t read_key(Machine& m) {
  return test_calls::keyboard(m, Regs{.ax = 0x0000}).ax;
}

struct KeyCase {
  const char* what;
  // A callable rather than a key code, so one table can mix type_text, press, press_char,
  // press_named and type_alt_number.
  std::function<void(Keyboard&)> inject;
  std::uint16_t word;  // AH scan code, AL character, as INT 16h 00h returns it on a PC
};

class KeyInjection : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyInjection, GivesThePcKeyWord) {
  Machine m;
  GetParam().inject(m.keyboard());
  // Exactly one word, even for Ctrl, Alt or Shift combinations: the modifier's own press and
  // release must not store anything.
  EXPECT_EQ(m.keyboard().buffered(), 1u);
  EXPECT_EQ(read_key(m), GetParam().word) << GetParam().what;
  EXPECT_EQ(m.keyboard().buffered(), 0u);
  // The low four bits are right Shift, left Shift, Ctrl and Alt. One left set would change the
  // meaning of the next injected key.
  EXPECT_EQ(m.bios_byte(0x17) & 0x0F, 0) << "modifiers released";
}

// The lambda keeps only the pointer and runs long after the table is built, so the text must be a
// string literal or live as long.
KeyCase typed(const char* what, const char* text, std::uint16_t word) {
  return {what, [text](Keyboard& k) { k.type_text(text); }, word};
}
KeyCase pressed(const char* what, K key, unsigned mods, std::uint16_t word) {
  return {what, [key, mods](Keyboard& k) { k.press(key, mods); }, word};
}
KeyCase chord(const char* what, char c, unsigned mods, std::uint16_t word) {
  return {what, [c, mods](Keyboard& k) { k.press_char(c, mods); }, word};
}
// ASSERT_TRUE leaves only the lambda, not the test body; after a refused name the test goes on and
// the buffer count fails as well.
KeyCase named(const char* name, std::uint16_t word) {
  return {name, [name](Keyboard& k) { ASSERT_TRUE(k.press_named(name)); }, word};
}

// The scan code separates keys that share a character: Enter is 1C0Dh and Ctrl+M is 320Dh, both
// with 0Dh in AL. Keys without a character have AL 0, as F1 with 3B00h. Characters entered by Alt
// and a keypad number have scan code 0 instead, so 82h gives 0082h.
INSTANTIATE_TEST_SUITE_P(
    PcCodes, KeyInjection,
    testing::Values(
        typed("a", "a", 0x1E61), typed("A", "A", 0x1E41), typed("space", " ", 0x3920),
        typed("tilde", "~", 0x297E), typed("one", "1", 0x0231), typed("bang", "!", 0x0221),
        typed("star", "*", 0x092A), typed("plus", "+", 0x0D2B), typed("backslash", "\\", 0x2B5C),
        pressed("Enter", K::kEnter, 0, 0x1C0D), chord("Ctrl+M", 'm', kCtrl, 0x320D),
        pressed("Ctrl+Enter", K::kEnter, kCtrl, 0x1C0A), chord("Ctrl+J", 'j', kCtrl, 0x240A),
        pressed("Esc", K::kEscape, 0, 0x011B), chord("Ctrl+[", '[', kCtrl, 0x1A1B),
        pressed("Backspace", K::kBackspace, 0, 0x0E08), chord("Ctrl+H", 'h', kCtrl, 0x2308),
        pressed("Ctrl+Backspace", K::kBackspace, kCtrl, 0x0E7F), pressed("Tab", K::kTab, 0, 0x0F09),
        pressed("Shift+Tab", K::kTab, kShift, 0x0F00), chord("Ctrl+I", 'i', kCtrl, 0x1709),
        pressed("F1", K::kF1, 0, 0x3B00), pressed("F10", K::kF10, 0, 0x4400),
        pressed("Shift+F1", K::kF1, kShift, 0x5400), pressed("Shift+F10", K::kF10, kShift, 0x5D00),
        pressed("Ctrl+F1", K::kF1, kCtrl, 0x5E00), pressed("Ctrl+F10", K::kF10, kCtrl, 0x6700),
        pressed("Alt+F1", K::kF1, kAlt, 0x6800), pressed("Alt+F10", K::kF10, kAlt, 0x7100),
        pressed("Home", K::kHome, 0, 0x4700), pressed("End", K::kEnd, 0, 0x4F00),
        pressed("PgUp", K::kPageUp, 0, 0x4900), pressed("PgDn", K::kPageDown, 0, 0x5100),
        pressed("Ins", K::kInsert, 0, 0x5200), pressed("Del", K::kDelete, 0, 0x5300),
        pressed("Up", K::kUp, 0, 0x4800), pressed("Down", K::kDown, 0, 0x5000),
        pressed("Left", K::kLeft, 0, 0x4B00), pressed("Right", K::kRight, 0, 0x4D00),
        pressed("Ctrl+Left", K::kLeft, kCtrl, 0x7300),
        pressed("Ctrl+Right", K::kRight, kCtrl, 0x7400),
        pressed("Ctrl+Home", K::kHome, kCtrl, 0x7700), pressed("Ctrl+End", K::kEnd, kCtrl, 0x7500),
        pressed("Ctrl+PgUp", K::kPageUp, kCtrl, 0x8400),
        pressed("Ctrl+PgDn", K::kPageDown, kCtrl, 0x7600), chord("Alt+A", 'a', kAlt, 0x1E00),
        chord("Alt+Q", 'q', kAlt, 0x1000), chord("Alt+Z", 'Z', kAlt, 0x2C00),
        chord("Alt+0", '0', kAlt, 0x8100), chord("Alt+1", '1', kAlt, 0x7800),
        chord("Alt+9", '9', kAlt, 0x8000), chord("Ctrl+A", 'a', kCtrl, 0x1E01),
        chord("Ctrl+T", 't', kCtrl, 0x1414), chord("Ctrl+U", 'u', kCtrl, 0x1615),
        chord("Ctrl+backslash", '\\', kCtrl, 0x2B1C), typed("Ctrl+A as text", "\x01", 0x1E01),
        typed("Esc as text", "\x1b", 0x011B), typed("newline as text", "\n", 0x1C0D),
        typed("DEL as text", "\x7f", 0x0E7F), typed("Alt+130 (e acute)", "\x82", 0x0082),
        typed("Alt+254", "\xfe", 0x00FE), typed("Alt+255", "\xff", 0x00FF),
        KeyCase{"Alt+keypad 65", [](Keyboard& k) { k.type_alt_number(65); }, 0x0041},
        named("Ctrl+Enter", 0x1C0A), named("Shift+Tab", 0x0F00), named("Alt+X", 0x2D00),
        named("ctrl+pgdn", 0x7600), named("F7", 0x4100), named("Shift+F2", 0x5500),
        named("q", 0x1071)),
    [](const testing::TestParamInfo<KeyCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.what)) {
        // Test names may hold only letters, digits and underscores. The cast matters because
        // isalnum is undefined for negative char values.
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
      }
      // The index keeps names unique: Ctrl+Enter and Shift+Tab each occur twice, once pressed and
      // once by name.
      return name + "_" + std::to_string(param.index);
    });

TEST(Keyboard, UnknownNamesAreRefused) {
  Machine m;
  // A known key does not rescue an unknown modifier: the whole name is refused and no part of it
  // is typed.
  EXPECT_FALSE(m.keyboard().press_named("Hyper+F1"));
  EXPECT_FALSE(m.keyboard().press_named("F13"));
  EXPECT_EQ(m.keyboard().buffered(), 0u);
}

TEST(Keyboard, KeyAvailableLeavesTheKeyInTheBuffer) {
  Machine m;
  // Function 01h reports through the zero flag: set means no key, clear means AX holds a copy of
  // the next word.
  Regs r = test_calls::keyboard(m, Regs{.ax = 0x0100});
  EXPECT_TRUE(r.zf());
  m.keyboard().type_text("x");
  r = test_calls::keyboard(m, Regs{.ax = 0x0100});
  EXPECT_FALSE(r.zf());
  EXPECT_EQ(r.ax, 0x2D78);
  EXPECT_EQ(read_key(m), 0x2D78);
  EXPECT_TRUE(test_calls::keyboard(m, Regs{.ax = 0x0100}).zf());
}

TEST(Keyboard, TheBufferIsTheBiosDataRing) {
  Machine m;
  // 40h:1Ah is the head and 40h:1Ch the tail, both offsets into segment 40h. They are equal when
  // the ring is empty, here at its first slot, 1Eh.
  EXPECT_EQ(m.bios_word(0x1A), 0x1E);
  EXPECT_EQ(m.bios_word(0x1C), 0x1E);
  m.keyboard().type_text("ab");
  EXPECT_EQ(m.bios_word(0x1E), 0x1E61);
  EXPECT_EQ(m.bios_word(0x20), 0x3062);
  // Two words of two bytes each move the tail from 1Eh to 22h.
  EXPECT_EQ(m.bios_word(0x1C), 0x22);
  // The ring holds 15 keys; a 16th is lost.
  m.keyboard().type_text("cdefghijklmnopq");
  // Two keys plus fifteen make seventeen, so p and q are dropped. One of the sixteen slots stays
  // free, as a full ring would otherwise look empty.
  EXPECT_EQ(m.keyboard().buffered(), 15u);
  std::string got;
  while (m.keyboard().buffered() > 0)
    got.push_back(static_cast<char>(read_key(m) & 0xFF));
  EXPECT_EQ(got, "abcdefghijklmno");
}

// A tail the head never reaches (odd, where the ring steps by words) does not hang the count.
TEST(Keyboard, ABrokenRingCountsAsFullInsteadOfHanging) {
  Machine m;
  // FarPtr takes the offset first, so this is 0040:001C, the tail. From 1Eh the head steps over
  // 20h and 22h and never meets 21h.
  m.write16(FarPtr{0x1C, 0x40}, 0x21);
  EXPECT_EQ(m.keyboard().buffered(), 0x8000u);
  // With the tail equal to the head again the count is 0, so it follows the pointers in memory and
  // the bad value leaves nothing behind.
  m.write16(FarPtr{0x1C, 0x40}, 0x1E);
  EXPECT_EQ(m.keyboard().buffered(), 0u);
}

TEST(Keyboard, TheCompatibleReadSkipsExtendedOnlyKeysWhichTheEnhancedReadReports) {
  Machine m;
  m.keyboard().press(K::kF11);
  m.keyboard().press(K::kHome);
  m.keyboard().type_text("z");
  EXPECT_EQ(read_key(m), 0x4700);  // F11 dropped, the grey Home as the keypad's
  EXPECT_EQ(read_key(m), 0x2C7A);
  // The same two keys again, now read with function 10h, which keeps F11 and leaves E0h in AL to
  // mark the grey Home.
  m.keyboard().press(K::kF11);
  m.keyboard().press(K::kHome);
  EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x1000}).ax, 0x8500);
  EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x1000}).ax, 0x47E0);
}

TEST(Keyboard, StoreKeystrokePutsAWordInTheBuffer) {
  Machine m;
  // CX is the word to store and AL 0 means it fitted. A zero word is a valid entry, because
  // emptiness is judged by the pointers and not by the contents.
  EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x0500, .cx = 0x0000}).al(), 0);
  EXPECT_EQ(read_key(m), 0x0000);
}

TEST(Keyboard, KeysSentWhileInterruptsAreDisabledArriveWhenEnabled) {
  Machine m;
  m.disable_interrupts();
  m.keyboard().type_text("hi");
  EXPECT_EQ(m.keyboard().buffered(), 0u);
  m.enable_interrupts();
  // Both keys arrive, in contrast to timer ticks held back the same way, which merge into one.
  EXPECT_EQ(m.keyboard().buffered(), 2u);
}

TEST(Keyboard, ABlockingReadWithNothingToReadEndsTheRun) {
  Machine m;
  EXPECT_THROW(read_key(m), InputExhausted);
  // A source that returns false has no more input, which ends the run just as having no source
  // does.
  m.keyboard().set_input_source([](bool) { return false; });
  EXPECT_THROW(read_key(m), InputExhausted);
  try {
    // Catching the base type works only while InputExhausted derives from MachineFault.
    read_key(m);
  } catch (const MachineFault& fault) {
    EXPECT_NE(std::string(fault.what()).find("input exhausted"), std::string::npos);
  }
}

TEST(Keyboard, TheInputSourceIsAskedWhenTheBufferIsEmptyAndTimePassesWhileWaiting) {
  Machine m;
  int asked = 0;
  // The source types keys itself; returning true only says that waiting may go on. A blocking read
  // passes true for wait.
  m.keyboard().set_input_source([&](bool wait) {
    EXPECT_TRUE(wait);
    if (++asked == 300) m.keyboard().type_text("k");
    return true;
  });
  m.keyboard().type_text("j");
  EXPECT_EQ(read_key(m), 0x246A);  // a waiting key is read without asking
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(read_key(m), 0x256B);
  EXPECT_EQ(asked, 300);
  // 300 ms at about 54.9 ms a tick is 5.46, hence at least five whole ticks.
  EXPECT_GE(m.ticks(), 5u);  // 300 rounds of 1 ms of waiting
}

TEST(Keyboard, APollingLoopWithNoInputLeftEndsTheRun) {
  Machine m;
  // Without a limit a program that polls for a key would spin forever once the input is used up.
  m.keyboard().set_poll_limit(50);
  int polls = 0;
  EXPECT_THROW(
      {
        for (;;) {
          ++polls;
          if (!test_calls::keyboard(m, Regs{.ax = 0x0100}).zf()) break;
        }
      },
      InputExhausted);
  // Fifty polls return with no key and the 51st throws; the counter goes up before the call, so it
  // includes that one.
  EXPECT_EQ(polls, 51);
}

TEST(Keyboard, APollAsksTheSourceWithoutWaiting) {
  Machine m;
  m.keyboard().set_input_source([&](bool wait) {
    EXPECT_FALSE(wait);
    m.keyboard().type_text("p");
    // The answer false does not hide the key typed just before it: the same poll still reports p.
    return false;
  });
  const Regs r = test_calls::keyboard(m, Regs{.ax = 0x0100});
  EXPECT_FALSE(r.zf());
  EXPECT_EQ(r.ax, 0x1970);
}

TEST(Keyboard, CtrlBreakInvokesInterrupt1BThroughItsVector) {
  Machine m;
  int breaks = 0;
  const FarPtr handler = m.bind_interrupt_routine("break", [&](Regs&) { ++breaks; });
  // DOS function 25h sets the vector named in AL, here 1Bh, to DS:DX.
  dos(m, Regs{.ax = 0x251B, .dx = handler.offset, .ds = handler.segment});
  m.keyboard().type_text("abc");
  m.keyboard().ctrl_break();
  EXPECT_EQ(breaks, 1);
  // Bit 7 of 40h:71h is the BIOS break flag.
  EXPECT_NE(m.bios_byte(0x71) & 0x80, 0);
  // The typed keys are gone; the BIOS leaves the word 0000h.
  EXPECT_EQ(m.keyboard().buffered(), 1u);
  EXPECT_EQ(read_key(m), 0x0000);
  EXPECT_EQ(m.bios_byte(0x17) & 0x04, 0);
}

TEST(Keyboard, CtrlBreakWaitsForInterruptsToBeEnabled) {
  Machine m;
  int breaks = 0;
  m.set_vector(0x1B, m.bind_interrupt_routine("break", [&](Regs&) { ++breaks; }));
  m.disable_interrupts();
  m.keyboard().ctrl_break();
  // The break is held with interrupts off, not lost, and runs once on enabling.
  EXPECT_EQ(breaks, 0);
  m.enable_interrupts();
  EXPECT_EQ(breaks, 1);
}

TEST(Keyboard, CtrlCIsSeenByDosWhichInvokesInterrupt23) {
  Machine m;
  int ctrl_c = 0;
  const FarPtr handler = m.bind_interrupt_routine("ctrl-c", [&](Regs&) { ++ctrl_c; });
  dos(m, Regs{.ax = 0x2523, .dx = handler.offset, .ds = handler.segment});
  m.keyboard().ctrl_c();
  // The handler has run by the time ctrl_c() returns, with no DOS call made by the test.
  EXPECT_EQ(ctrl_c, 1);
  EXPECT_EQ(m.keyboard().buffered(), 0u);  // DOS took the character
}

TEST(Keyboard, CtrlCWithoutAHandlerEndsTheProgram) {
  Machine m;
  // With vector 23h left as it was at start, the fault comes out of ctrl_c() itself.
  EXPECT_THROW(m.keyboard().ctrl_c(), MachineFault);
}

}  // namespace
}  // namespace pcscreen::pc
