// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "pc/core/machine.hpp"
#include "pc_test_calls.hpp"

// The shift state the keyboard BIOS keeps while keys are held, as raw set-1 scan codes leave it:
// 40h:17h (what the shift keys give), 40h:18h (left Ctrl and Alt, SysRq, the lock keys and
// Insert held), 40h:96h (right Ctrl and Alt held, the enhanced keyboard's bit 4) and the
// extended shift state that INT 16h 12h reports in AH. The keyboard BIOS is the same on every
// profile, so each case runs on the Hercules, CGA, EGA and VGA machines.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using Codes = std::vector<std::uint8_t>;

constexpr std::uint8_t kE0 = 0xE0;
constexpr std::uint8_t kRelease = 0x80;
constexpr std::uint8_t kCtrl = 0x1D;
constexpr std::uint8_t kAlt = 0x38;
constexpr std::uint8_t kScroll = 0x46;
constexpr std::uint8_t kNum = 0x45;
constexpr std::uint8_t kCaps = 0x3A;
constexpr std::uint8_t kSysRq = 0x54;
constexpr std::uint8_t kInsert = 0x52;
const Codes kPause{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};

// 40h:96h with nothing held: only the enhanced keyboard's bit.
constexpr std::uint8_t kEnhanced = 0x10;

struct ShiftCase {
  const char* what;
  Codes codes;
  std::uint8_t shift_flags;     // 40h:17h, also 02h's and 12h's AL
  std::uint8_t extended_state;  // 12h's AH
  std::uint8_t held;            // 40h:18h
  std::uint8_t keyboard_flags;  // 40h:96h
};

Codes operator+(Codes a, const Codes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::uint8_t up(std::uint8_t make) {
  return static_cast<std::uint8_t>(make | kRelease);
}

class ShiftStateTable : public testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftStateTable, TheBiosDataAndTheExtendedShiftStateFollowTheKeysHeld) {
  const ShiftCase& c = GetParam();
  for (const Adapter adapter :
       {Adapter::kHercules, Adapter::kCga, Adapter::kEgaColour, Adapter::kVgaColour}) {
    Machine m(MachineConfig::profile(adapter));
    m.keyboard().send_scan_codes(c.codes);
    SCOPED_TRACE(adapter_name(adapter));
    EXPECT_EQ(m.bios_byte(0x17), c.shift_flags);
    EXPECT_EQ(m.bios_byte(0x18), c.held);
    EXPECT_EQ(m.bios_byte(0x96), c.keyboard_flags);
    const Regs extended = test_calls::keyboard(m, Regs{.ax = 0x1200});
    EXPECT_EQ(extended.ah(), c.extended_state);
    EXPECT_EQ(extended.al(), c.shift_flags);
    EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x0200}).al(), c.shift_flags);
    EXPECT_EQ(m.keyboard().buffered(), 0u) << "shift and lock keys store no word";
  }
}

INSTANTIATE_TEST_SUITE_P(
    HeldKeys, ShiftStateTable,
    testing::Values(
        ShiftCase{"after reset", {}, 0x00, 0x00, 0x00, kEnhanced},
        // Each of the extended state's eight flags alone.
        ShiftCase{"left Ctrl", {kCtrl}, 0x04, 0x01, 0x01, kEnhanced},
        ShiftCase{"left Alt", {kAlt}, 0x08, 0x02, 0x02, kEnhanced},
        ShiftCase{"right Ctrl", {kE0, kCtrl}, 0x04, 0x04, 0x00, kEnhanced | 0x04},
        ShiftCase{"right Alt", {kE0, kAlt}, 0x08, 0x08, 0x00, kEnhanced | 0x08},
        ShiftCase{"Scroll Lock", {kScroll}, 0x10, 0x10, 0x10, kEnhanced},
        ShiftCase{"Num Lock", {kNum}, 0x20, 0x20, 0x20, kEnhanced},
        ShiftCase{"Caps Lock", {kCaps}, 0x40, 0x40, 0x40, kEnhanced},
        ShiftCase{"SysRq", {kSysRq}, 0x00, 0x80, 0x04, kEnhanced},
        // Together; the locks first, as Ctrl with Scroll Lock is Break.
        ShiftCase{"all eight",
                  {kScroll, kNum, kCaps, kSysRq, kCtrl, kAlt, kE0, kCtrl, kE0, kAlt},
                  0x7C,
                  0xFF,
                  0x77,
                  kEnhanced | 0x0C},
        ShiftCase{"Alt+SysRq", {kAlt, kSysRq}, 0x08, 0x82, 0x06, kEnhanced},
        ShiftCase{"both Ctrl", {kCtrl, kE0, kCtrl}, 0x04, 0x05, 0x01, kEnhanced | 0x04},
        ShiftCase{
            "right Ctrl and left Alt", {kE0, kCtrl, kAlt}, 0x0C, 0x06, 0x02, kEnhanced | 0x04},
        // Releases: Ctrl and Alt of 40h:17h stay while the other side's key is held.
        ShiftCase{"right Ctrl released", {kE0, kCtrl, kE0, up(kCtrl)}, 0x00, 0x00, 0x00, kEnhanced},
        ShiftCase{"right Alt released", {kE0, kAlt, kE0, up(kAlt)}, 0x00, 0x00, 0x00, kEnhanced},
        ShiftCase{"left Ctrl released, right held",
                  {kCtrl, kE0, kCtrl, up(kCtrl)},
                  0x04,
                  0x04,
                  0x00,
                  kEnhanced | 0x04},
        ShiftCase{"right Ctrl released, left held",
                  {kCtrl, kE0, kCtrl, kE0, up(kCtrl)},
                  0x04,
                  0x01,
                  0x01,
                  kEnhanced},
        ShiftCase{"right Alt released, left held",
                  {kAlt, kE0, kAlt, kE0, up(kAlt)},
                  0x08,
                  0x02,
                  0x02,
                  kEnhanced},
        ShiftCase{"left Alt released, right held",
                  {kAlt, kE0, kAlt, up(kAlt)},
                  0x08,
                  0x08,
                  0x00,
                  kEnhanced | 0x08},
        ShiftCase{"all released",
                  Codes{kCtrl, kAlt, kE0, kCtrl, kE0, kAlt, kSysRq} +
                      Codes{up(kSysRq), kE0, up(kAlt), kE0, up(kCtrl), up(kAlt), up(kCtrl)},
                  0x00, 0x00, 0x00, kEnhanced},
        ShiftCase{"SysRq released", {kSysRq, up(kSysRq)}, 0x00, 0x00, 0x00, kEnhanced},
        // A lock key keeps its state when released, and its repeats while held change nothing.
        ShiftCase{"Caps Lock released", {kCaps, up(kCaps)}, 0x40, 0x00, 0x00, kEnhanced},
        ShiftCase{"Caps Lock repeating", {kCaps, kCaps, kCaps}, 0x40, 0x40, 0x40, kEnhanced},
        ShiftCase{"Num Lock twice", {kNum, up(kNum), kNum, up(kNum)}, 0x00, 0x00, 0x00, kEnhanced},
        ShiftCase{"Ctrl+Num Lock does not lock", {kCtrl, kNum}, 0x04, 0x21, 0x21, kEnhanced},
        // Prefixes: E0h is remembered until the next code; Pause's codes are not Ctrl or Num Lock.
        ShiftCase{"E0h alone", {kE0}, 0x00, 0x00, 0x00, kEnhanced | 0x02},
        ShiftCase{"Pause", kPause, 0x00, 0x00, 0x00, kEnhanced},
        ShiftCase{"Pause with left Ctrl held", Codes{kCtrl} + kPause, 0x04, 0x01, 0x01, kEnhanced},
        ShiftCase{"fake Shift around a grey key", {kE0, 0x2A}, 0x00, 0x00, 0x00, kEnhanced}),
    [](const testing::TestParamInfo<ShiftCase>& param) {
      std::string name;
      for (const char ch : std::string(param.param.what)) {
        name.push_back(std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_');
      }
      return name;
    });

// Insert is held in 40h:18h bit 7, which the extended state does not report (its bit 7 is
// SysRq). Repeating while held, the key changes the insert state once and stores one word.
TEST(ShiftState, InsertRepeatingWhileHeldTogglesOnce) {
  Machine m;
  m.keyboard().send_scan_codes(Codes{kInsert, kInsert, kInsert});
  EXPECT_EQ(m.bios_byte(0x17), 0x80);
  EXPECT_EQ(m.bios_byte(0x18), 0x80);
  EXPECT_EQ(test_calls::keyboard(m, Regs{.ax = 0x1200}).ah(), 0x00);
  EXPECT_EQ(m.keyboard().buffered(), 1u);
  m.keyboard().send_scan_codes(Codes{up(kInsert)});
  EXPECT_EQ(m.bios_byte(0x18), 0x00);
  m.keyboard().send_scan_codes(Codes{kInsert, up(kInsert)});
  EXPECT_EQ(m.bios_byte(0x17), 0x00);
  EXPECT_EQ(m.keyboard().buffered(), 2u);
}

}  // namespace
}  // namespace pcscreen::pc
