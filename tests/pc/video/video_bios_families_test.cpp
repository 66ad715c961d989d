// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

// Which adapter families' firmware acts on each call beyond 0Fh, and that the others leave it
// alone: the MDA, Hercules and CGA BIOS knows 00h-0Fh; the EGA adds 10h (palette registers,
// blink), 11h, 12h and 13h; the MCGA the DAC, blink, 1Ah, 1Bh and 13h; the VGA the palette
// read-back and 1Ch.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;
using F = AdapterFamily;

// Runs each video BIOS call in a table against six adapter profiles and checks that exactly the
// listed families act on it. A row pairs that set of families with a lambda that makes the call
// and looks for evidence: a changed register, DAC entry, BIOS data field, text cell or memory
// block, or a returned value. The test body compares the evidence with membership in the set, so a
// call that acts where it should not fails just like one that does nothing. Rows that need a
// buffer share this guest address, which cannot clash because every check gets its own machine.
constexpr FarPtr kTable{0x0000, 0x3000};

// One row of the table. `what` ends up in the gtest name, so it must be unique and hold only
// letters, digits and underscores.
struct FamilyCall {
  const char* what;
  std::set<F> acts_on;
  // Makes the call and tells whether it acted: a result came back or the hardware changed.
  std::function<bool(Machine&)> acted;
};

// For the set calls these bytes are the input; for the read calls they are a marker the BIOS has
// to overwrite.
void fill_table(Machine& m, std::uint8_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    m.memory().write8(kTable.plus(static_cast<std::uint16_t>(i)).linear(), value);
}
// An answer made up entirely of the fill value would look like no answer, so the read rows fill
// with 0xEE, which is above the six-bit maximum 0x3F of palette and DAC values.
bool table_changed(Machine& m, std::uint8_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) {
    if (m.memory().read8(kTable.plus(static_cast<std::uint16_t>(i)).linear()) != value) return true;
  }
  return false;
}
// Where vga() is null this gives 0, a value no row looks for, so such an adapter counts as not
// having acted.
std::uint8_t attribute(Machine& m, std::size_t index) {
  return m.vga() ? m.vga()->attribute_register(index) : 0;
}
DacColour dac(Machine& m, std::uint8_t index) {
  return m.vga() ? m.vga()->dac(index) : DacColour{};
}

// The MCGA is the odd one out: it has the DAC calls but not the palette register calls, so neither
// of the first two sets contains the other.
const std::set<F> kEgaVga{F::kEga, F::kVga};
const std::set<F> kMcgaVga{F::kMcga, F::kVga};
const std::set<F> kEgaClass{F::kEga, F::kMcga, F::kVga};
const std::set<F> kVga{F::kVga};

class FamilyCalls : public testing::TestWithParam<FamilyCall> {};

TEST_P(FamilyCalls, ActOnlyOnTheFamiliesThatHaveThem) {
  const FamilyCall& c = GetParam();
  for (const Adapter adapter : {Adapter::kMda, Adapter::kHercules, Adapter::kCga,
                                Adapter::kEgaColour, Adapter::kMcgaColour, Adapter::kVgaColour}) {
    // A fresh machine for each adapter keeps the changes of one run from passing as evidence in
    // the next.
    Machine m(MachineConfig::profile(adapter));
    EXPECT_EQ(c.acted(m), c.acts_on.count(m.family()) == 1) << adapter_name(adapter);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Calls, FamilyCalls,
    testing::Values(
        FamilyCall{"set_palette_register", kEgaVga,
                   [](Machine& m) {
                     // BH is the value and BL the register. Register 1 holds 0x01 by default, so
                     // 0x3F can only come from the call.
                     video(m, Regs{.ax = 0x1000, .bx = 0x3F01});
                     return attribute(m, 1) == 0x3F;
                   }},
        FamilyCall{"set_overscan", kEgaVga,
                   [](Machine& m) {
                     video(m, Regs{.ax = 0x1001, .bx = 0x0500});
                     return attribute(m, 0x11) == 0x05;
                   }},
        FamilyCall{"set_all_palette_registers", kEgaVga,
                   [](Machine& m) {
                     // The table is 16 palette registers followed by the overscan, 17 bytes. The
                     // last byte goes to register 0x11, not 0x10, so checking registers 0 and 0x11
                     // covers both ends.
                     fill_table(m, 0x2A, 17);
                     video(m, Regs{.ax = 0x1002, .dx = kTable.offset, .es = kTable.segment});
                     return attribute(m, 0) == 0x2A && attribute(m, 0x11) == 0x2A;
                   }},
        FamilyCall{"blink_off", kEgaClass,
                   [](Machine& m) {
                     // Bit 5 of the byte at 0x65 records blinking. It has to be set beforehand, or
                     // an adapter that ignores the call would seem to have obeyed it.
                     video(m, Regs{.ax = 0x1003, .bx = 0});
                     return (m.bios_byte(0x65) & 0x20) == 0;
                   }},
        FamilyCall{
            "read_palette_register", kVga,
            [](Machine& m) { return video(m, Regs{.ax = 0x1007, .bx = 0xEE01}).bh() != 0xEE; }},
        FamilyCall{
            "read_overscan", kVga,
            [](Machine& m) { return video(m, Regs{.ax = 0x1008, .bx = 0xEE00}).bh() != 0xEE; }},
        FamilyCall{"read_all_palette_registers", kVga,
                   [](Machine& m) {
                     fill_table(m, 0xEE, 17);
                     video(m, Regs{.ax = 0x1009, .dx = kTable.offset, .es = kTable.segment});
                     return table_changed(m, 0xEE, 17);
                   }},
        FamilyCall{"set_dac_register", kMcgaVga,
                   [](Machine& m) {
                     // Red is in DH, green in CH and blue in CL; three different values catch a
                     // swapped component.
                     video(m, Regs{.ax = 0x1010, .bx = 5, .cx = 0x0203, .dx = 0x0100});
                     return dac(m, 5) == DacColour{1, 2, 3};
                   }},
        FamilyCall{
            "set_dac_block", kMcgaVga,
            [](Machine& m) {
              // Two DAC entries of three bytes each. 0x11 fits in six bits, so it is stored
              // unchanged.
              fill_table(m, 0x11, 6);
              video(
                  m,
                  Regs{.ax = 0x1012, .bx = 4, .cx = 2, .dx = kTable.offset, .es = kTable.segment});
              return dac(m, 4) == DacColour{0x11, 0x11, 0x11} &&
                     dac(m, 5) == DacColour{0x11, 0x11, 0x11};
            }},
        FamilyCall{"read_dac_register", kMcgaVga,
                   [](Machine& m) {
                     const Regs r =
                         video(m, Regs{.ax = 0x1015, .bx = 5, .cx = 0xEEEE, .dx = 0xEE00});
                     // Green and blue come back in CH and CL and cannot exceed 0x3F, so any real
                     // answer replaces 0xEEEE.
                     return r.cx != 0xEEEE;
                   }},
        FamilyCall{
            "read_dac_block", kMcgaVga,
            [](Machine& m) {
              fill_table(m, 0xEE, 6);
              video(
                  m,
                  Regs{.ax = 0x1017, .bx = 4, .cx = 2, .dx = kTable.offset, .es = kTable.segment});
              return table_changed(m, 0xEE, 6);
            }},
        FamilyCall{"sum_dac_to_grey", kMcgaVga,
                   [](Machine& m) {
                     video(m, Regs{.ax = 0x101B, .bx = 5, .cx = 1});  // 5 is magenta
                     const DacColour c = dac(m, 5);
                     // Magenta has red and blue but no green, so its parts become equal only by
                     // summing. The test for non-zero red rules out a black entry, whose parts are
                     // equal anyway.
                     return c.red != 0 && c.red == c.green && c.green == c.blue;
                   }},
        FamilyCall{"load_8x8_text_font", kEgaVga,
                   [](Machine& m) {
                     video(m, Regs{.ax = 0x1112, .bx = 0});
                     return m.bios_word(0x85) == 8;
                   }},
        FamilyCall{"graphics_font_8x8", kEgaClass,
                   [](Machine& m) {
                     // Unlike 1112h, this call is expected to act on the MCGA too.
                     video(m, Regs{.ax = 0x1123, .bx = 0});
                     return m.bios_word(0x85) == 8;
                   }},
        FamilyCall{"write_string", kEgaClass,
                   [](Machine& m) {
                     fill_table(m, 'A', 1);
                     video(m, Regs{.ax = 0x1300,
                                   .bx = 0x001E,
                                   .cx = 1,
                                   .bp = kTable.offset,
                                   .es = kTable.segment});
                     // The cell word has the attribute in the high byte and the character in the
                     // low one: 0x1E from BL and 'A' = 0x41. DX was left at 0, hence row 0, column
                     // 0.
                     return m.text_cell(0, 0) == 0x1E41;
                   }},
        FamilyCall{
            "ega_information", kEgaVga,
            [](Machine& m) { return video(m, Regs{.ax = 0x1200, .bx = 0x0010}).bx != 0x0010; }},
        FamilyCall{"display_combination", kMcgaVga,
                   [](Machine& m) { return video(m, Regs{.ax = 0x1A00}).al() == 0x1A; }},
        FamilyCall{
            "functionality_state", kMcgaVga,
            [](Machine& m) {
              // AL returns the function number when the call is supported; AL goes in as 0, so an
              // ignored call cannot match.
              return video(m, Regs{.ax = 0x1B00, .di = kTable.offset, .es = kTable.segment}).al() ==
                     0x1B;
            }},
        FamilyCall{"state_size", kVga,
                   [](Machine& m) { return video(m, Regs{.ax = 0x1C00, .cx = 7}).al() == 0x1C; }}),
    [](const testing::TestParamInfo<FamilyCall>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::pc
