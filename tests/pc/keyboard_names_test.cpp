// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

// Key names as front ends spell them, pressed through the keyboard controller: the words the
// enhanced keyboard read (INT 16h 10h) reports are those a PC's BIOS reports for that key.
namespace pcscreen::pc {
namespace {

using platform::Regs;

constexpr std::uint8_t kNumLock = 0x20;

std::uint16_t read_enhanced(Machine& m) {
  return test_calls::keyboard(m, Regs{.ax = 0x1000}).ax;
}

struct NamedCase {
  const char* name;
  std::uint16_t word;     // AH scan code, AL character, as INT 16h 10h returns it
  bool num_lock = false;  // the BIOS's Num Lock state when the key is pressed
};

class NamedKeyWord : public testing::TestWithParam<NamedCase> {};

TEST_P(NamedKeyWord, TheEnhancedReadReportsThePcWord) {
  Machine m;
  if (GetParam().num_lock) {
    const std::uint8_t codes[] = {0x45, 0xC5};  // the Num Lock key
    m.keyboard().send_scan_codes(codes);
    ASSERT_NE(m.bios_byte(0x17) & kNumLock, 0);
  }
  ASSERT_TRUE(m.keyboard().press_named(GetParam().name));
  ASSERT_EQ(m.keyboard().buffered(), 1u);
  EXPECT_EQ(read_enhanced(m), GetParam().word);
  EXPECT_EQ(m.bios_byte(0x17) & 0x0F, 0) << "Shift, Ctrl and Alt released";
  EXPECT_EQ(m.bios_byte(0x17) & kNumLock, GetParam().num_lock ? kNumLock : 0)
      << "Num Lock as it was";
}

INSTANTIATE_TEST_SUITE_P(
    PcWords, NamedKeyWord,
    testing::Values(
        // The keypad digits type digits and the cursor names move, whatever Num Lock says.
        NamedCase{"KP0", 0x5230}, NamedCase{"KP1", 0x4F31}, NamedCase{"KP2", 0x5032},
        NamedCase{"KP3", 0x5133}, NamedCase{"KP4", 0x4B34}, NamedCase{"KP5", 0x4C35},
        NamedCase{"KP6", 0x4D36}, NamedCase{"KP7", 0x4737}, NamedCase{"KP8", 0x4838},
        NamedCase{"KP9", 0x4939}, NamedCase{"KP.", 0x532E}, NamedCase{"KP7", 0x4737, true},
        NamedCase{"KP.", 0x532E, true}, NamedCase{"KPIns", 0x5200}, NamedCase{"KPEnd", 0x4F00},
        NamedCase{"KPDown", 0x5000}, NamedCase{"KPPgDn", 0x5100}, NamedCase{"KPLeft", 0x4B00},
        NamedCase{"KPCenter", 0x4C00}, NamedCase{"KPRight", 0x4D00}, NamedCase{"KPHome", 0x4700},
        NamedCase{"KPUp", 0x4800}, NamedCase{"KPPgUp", 0x4900}, NamedCase{"KPDel", 0x5300},
        NamedCase{"KPUp", 0x4800, true}, NamedCase{"KPDel", 0x5300, true},
        // Shift gives the other meaning, as on a PC.
        NamedCase{"Shift+KP8", 0x4800}, NamedCase{"Shift+KPUp", 0x4838},
        NamedCase{"Shift+KP8", 0x4800, true},
        // The keypad's operators and its grey keys.
        NamedCase{"KP+", 0x4E2B}, NamedCase{"KP-", 0x4A2D}, NamedCase{"KP*", 0x372A},
        NamedCase{"KP/", 0xE02F}, NamedCase{"KPEnter", 0xE00D}, NamedCase{"Ctrl+KPEnter", 0xE00A},
        NamedCase{"Alt+KPEnter", 0xA600}, NamedCase{"Ctrl+KP+", 0x9000},
        NamedCase{"Alt+KP-", 0x4A00}, NamedCase{"Ctrl+KP*", 0x9600}, NamedCase{"Alt+KP/", 0xA400},
        NamedCase{"Ctrl+KP/", 0x9500}, NamedCase{"Ctrl+KP8", 0x8D00},
        NamedCase{"Ctrl+KPHome", 0x7700}, NamedCase{"Ctrl+KP5", 0x8F00},
        // Alt with a number typed on the keypad.
        NamedCase{"Alt+KP65", 0x0041}, NamedCase{"Alt+KP130", 0x0082}, NamedCase{"Alt+KP1", 0x0001},
        NamedCase{"Alt+KP255", 0x00FF}, NamedCase{"Alt+KP7", 0x0007, true},
        // Alt with a digit of the top row; Ctrl+Alt as the BIOS takes it (Alt's word).
        NamedCase{"Alt+1", 0x7800}, NamedCase{"Alt+0", 0x8100}, NamedCase{"Alt+-", 0x8200},
        NamedCase{"Alt+=", 0x8300}, NamedCase{"Ctrl+Alt+A", 0x1E00},
        NamedCase{"Ctrl+Alt+F1", 0x6800}, NamedCase{"Ctrl+Alt+Left", 0x9B00},
        NamedCase{"Alt+Shift+X", 0x2D00},
        // Ctrl with the digits and punctuation that have a control character.
        NamedCase{"Ctrl+2", 0x0300}, NamedCase{"Ctrl+6", 0x071E}, NamedCase{"Ctrl+-", 0x0C1F},
        NamedCase{"Ctrl+[", 0x1A1B}, NamedCase{"Ctrl+]", 0x1B1D},
        // Modifiers with the grey and special keys.
        NamedCase{"Alt+Esc", 0x0100}, NamedCase{"Alt+Backspace", 0x0E00},
        NamedCase{"Alt+Enter", 0x1C00}, NamedCase{"Alt+Tab", 0xA500}, NamedCase{"Ctrl+Tab", 0x9400},
        NamedCase{"Alt+Up", 0x9800}, NamedCase{"Alt+Del", 0xA300}, NamedCase{"Ctrl+Ins", 0x92E0},
        NamedCase{"Shift+Up", 0x48E0}, NamedCase{"Shift+F11", 0x8700},
        NamedCase{"Ctrl+F12", 0x8A00}, NamedCase{"Alt+F12", 0x8C00},
        NamedCase{"Ctrl+Shift+F5", 0x6200}, NamedCase{"Ctrl+Space", 0x3920}),
    [](const testing::TestParamInfo<NamedCase>& param) {
      std::string name;
      for (const char c : std::string(param.param.name)) {
        name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
      }
      return name + (param.param.num_lock ? "_numlock_" : "_") + std::to_string(param.index);
    });

TEST(KeyboardNames, AShiftAlreadyHeldCountsAsShiftWithTheKeypad) {
  Machine m;
  const std::uint8_t right_shift[] = {0x36};
  m.keyboard().send_scan_codes(right_shift);
  ASSERT_TRUE(m.keyboard().press_named("KP8"));
  ASSERT_TRUE(m.keyboard().press_named("Shift+KP8"));
  ASSERT_TRUE(m.keyboard().press_named("KPUp"));
  EXPECT_EQ(read_enhanced(m), 0x4800);
  EXPECT_EQ(read_enhanced(m), 0x4800);
  EXPECT_EQ(read_enhanced(m), 0x4838);
  EXPECT_EQ(m.bios_byte(0x17) & 0x03, 0x01) << "the right Shift still held";
}

TEST(KeyboardNames, AnAltKeypadNumberAbove255OrWithOtherModifiersIsRefused) {
  Machine m;
  EXPECT_FALSE(m.keyboard().press_named("Alt+KP256"));
  EXPECT_FALSE(m.keyboard().press_named("Alt+KP1000"));
  EXPECT_FALSE(m.keyboard().press_named("Ctrl+KP12"));
  EXPECT_FALSE(m.keyboard().press_named("KP12"));
  EXPECT_FALSE(m.keyboard().press_named("Alt+KPx1"));
  EXPECT_EQ(m.keyboard().buffered(), 0u);
}

TEST(KeyboardNames, AnUnknownPrefixIsNotTakenForAModifier) {
  Machine m;
  EXPECT_FALSE(m.keyboard().press_named("Hyper+F1"));
  EXPECT_FALSE(m.keyboard().press_named("Ctrl+Meta+A"));
  EXPECT_EQ(m.keyboard().buffered(), 0u);
  EXPECT_EQ(m.keyboard().controller().queued(), 0u);
}

TEST(KeyboardNames, CtrlAltDelIsNoKeyAndDoesNotReset) {
  Machine m;
  ASSERT_TRUE(m.keyboard().press_named("Ctrl+Alt+Del"));
  EXPECT_EQ(m.keyboard().buffered(), 0u);
  EXPECT_EQ(m.bios_byte(0x17) & 0x0F, 0);
}

}  // namespace
}  // namespace pcscreen::pc
