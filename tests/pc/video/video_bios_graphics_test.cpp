// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Checks mode 12h and the palette and DAC calls, mostly by comparing BIOS calls with the VGA state
// behind them. The mode tests look at the registers, BIOS data and planes after a mode set, draw
// through the memory window, return to text mode and try the mode on adapters that lack it. The
// palette and DAC tests set values singly or as blocks, read them back through the BIOS, and
// follow grey summing from a single range to the loads made by later mode sets.
TEST(Mode12h, LeavesTheVgaInTheRestState) {
  Machine m;
  // Disturb what the mode set must put right.
  m.out(0x3CE, 0x05);
  // Each pair of writes selects a register and then sets it: write mode 2, a bit mask of 0x0F and
  // only plane 0 enabled. Any of them left in place would spoil later drawing.
  m.out(0x3CF, 0x02);
  m.out(0x3CE, 0x08);
  m.out(0x3CF, 0x0F);
  m.out(0x3C4, 0x02);
  m.out(0x3C5, 0x01);
  set_mode(m, 0x12);
  const Vga& vga = *m.vga();
  EXPECT_EQ(vga.graphics_register(1), 0x00);
  EXPECT_EQ(vga.graphics_register(3), 0x00);
  EXPECT_EQ(vga.graphics_register(4), 0x00);
  EXPECT_EQ(vga.graphics_register(5), 0x00);
  EXPECT_EQ(vga.graphics_register(6), 0x05);  // graphics, A000h 64 KiB
  EXPECT_EQ(vga.graphics_register(7), 0x0F);
  EXPECT_EQ(vga.graphics_register(8), 0xFF);
  EXPECT_EQ(vga.sequencer_register(2), 0x0F);
  EXPECT_EQ(vga.sequencer_register(4), 0x06);
  // Bits 6 and 7 are the sync polarities that mark a 480-line mode; bit 0 puts the CRTC at 0x3D4.
  EXPECT_EQ(vga.misc_output(), 0xE3);
  EXPECT_TRUE(vga.display_enabled());
  // The display end is 479 = 0x1DF, of which this register holds the low byte.
  EXPECT_EQ(m.crtc().reg(0x12), 0xDF);  // 480 lines
}

TEST(Mode12h, RecordsTheModeAndClearsThePlanes) {
  Machine m;
  m.vga()->set_planes_at(0x1234, 0xFFFFFFFF);
  // 0x95FF is 480 * 80 - 1, the last visible address, so clearing too short a range shows.
  m.vga()->set_planes_at(0x95FF, 0x0F0F0F0F);
  set_mode(m, 0x12);
  EXPECT_EQ(m.vga()->planes_at(0x1234), 0u);
  EXPECT_EQ(m.vga()->planes_at(0x95FF), 0u);
  EXPECT_EQ(m.bios_byte(0x49), 0x12);
  EXPECT_EQ(m.bios_word(0x4A), 80);
  // The BIOS stores the last row number: 480 / 16 gives 30 rows, so 29.
  EXPECT_EQ(m.bios_byte(0x84), 29);
  EXPECT_EQ(m.bios_word(0x85), 16);
  const Regs mode = get_mode(m);
  EXPECT_EQ(mode.al(), 0x12);
  EXPECT_EQ(mode.ah(), 80);
}

TEST(Mode12h, DrawsThroughTheWindowAndBackToTextModeWorks) {
  Machine m;
  set_mode(m, 0x12);
  // Bit 7 is the leftmost pixel, so only pixel 0 is set.
  m.write8({0, 0xA000}, 0x80);  // write mode 0, all planes: pixel 0 white
  EXPECT_EQ(m.vga()->pixel(0, 0), 15);
  EXPECT_EQ(m.vga()->pixel(1, 0), 0);
  set_mode(m, 3);
  EXPECT_EQ(m.bios_byte(0x49), 3);
  EXPECT_EQ(m.text_cell(0, 0), 0x0720);
  // Bits 2 and 3 set map the window to B8000h again, where the text memory is.
  EXPECT_EQ(m.vga()->graphics_register(6), 0x0E);
  EXPECT_EQ(m.crtc().base(), 0x3D4);
}

TEST(Mode12h, IsNotAModeOfTheEgaOrMcga) {
  for (const Adapter a : {Adapter::kEgaColour, Adapter::kMcgaColour}) {
    Machine m(MachineConfig::profile(a));
    set_mode(m, 0x12);
    // A mode the adapter lacks leaves the current one, mode 3, in place.
    EXPECT_EQ(m.bios_byte(0x49), 3);
  }
}

// --- palette and DAC ---

TEST(Palette, ReadAllPaletteRegistersGivesTheDefaultPalette) {
  Machine m;
  const FarPtr table{0x0200, 0x3000};
  video(m, Regs{.ax = 0x1009, .dx = table.offset, .es = table.segment});
  // Colours 8 to 15 use the values 0x38 to 0x3F, and colour 6 uses 0x14 so that it shows as brown.
  // The 17th byte is the overscan.
  const std::array<std::uint8_t, 17> expected{0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                              0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(m.memory().read8(table.plus(i).linear()), expected[i]) << "register " << i;
  }
  // Selecting a palette register with bit 5 of the index clear blanks the screen, so the BIOS must
  // switch the display on again after reading.
  EXPECT_TRUE(m.vga()->display_enabled());
}

TEST(Palette, SetPaletteRegisterIsReadBack) {
  Machine m;
  video(m, Regs{.ax = 0x1000, .bx = 0x2A03});
  EXPECT_EQ(m.vga()->attribute_register(3), 0x2A);
  EXPECT_EQ(video(m, Regs{.ax = 0x1007, .bx = 0x0003}).bh(), 0x2A);
  video(m, Regs{.ax = 0x1001, .bx = 0x0500});
  EXPECT_EQ(video(m, Regs{.ax = 0x1008}).bh(), 0x05);
}

TEST(Palette, EgaHasNoReadBack) {
  Machine m(MachineConfig::profile(Adapter::kEgaColour));
  const FarPtr table{0x0200, 0x3000};
  m.memory().write8(table.linear(), 0xAA);
  video(m, Regs{.ax = 0x1009, .dx = table.offset, .es = table.segment});
  EXPECT_EQ(m.memory().read8(table.linear()), 0xAA);
}

TEST(Dac, TheDefaultDacOfA16ColourModeHoldsTheEgaColours) {
  Machine m;
  EXPECT_EQ(m.vga()->dac(0x07), (DacColour{0x2A, 0x2A, 0x2A}));
  // An EGA colour has two bits for each of red, green and blue: the strong one adds 0x2A, the weak
  // one 0x15. In 0x14, bit 2 is strong red and bit 4 weak green.
  EXPECT_EQ(m.vga()->dac(0x14), (DacColour{0x2A, 0x15, 0x00}));  // brown
  EXPECT_EQ(m.vga()->dac(0x38), (DacColour{0x15, 0x15, 0x15}));
  EXPECT_EQ(m.vga()->dac(0x3F), (DacColour{0x3F, 0x3F, 0x3F}));
  EXPECT_EQ(m.vga()->dac(0xFF), (DacColour{0, 0, 0}));
  // Attribute 6 goes through the palette to DAC entry 0x14, and its six-bit levels widen to eight:
  // 0x2A to 0xAA, 0x15 to 0x55.
  EXPECT_EQ(m.vga()->rgb_of_attribute_colour(6), (Rgb{0xAA, 0x55, 0x00}));
}

TEST(Dac, SetAndReadOneRegister) {
  Machine m;
  video(m, Regs{.ax = 0x1010, .bx = 0x0021, .cx = 0x2A15, .dx = 0x3F00});
  EXPECT_EQ(m.vga()->dac(0x21), (DacColour{0x3F, 0x2A, 0x15}));
  const Regs r = video(m, Regs{.ax = 0x1015, .bx = 0x0021});
  EXPECT_EQ(r.dh(), 0x3F);
  EXPECT_EQ(r.ch(), 0x2A);
  EXPECT_EQ(r.cl(), 0x15);
}

TEST(Dac, SumToGreyMixesThirtyFiftyNineEleven) {
  Machine m;
  video(m, Regs{.ax = 0x1010, .bx = 1, .cx = 0x0000, .dx = 0x3F00});  // red 63
  video(m, Regs{.ax = 0x1010, .bx = 2, .cx = 0x141E, .dx = 0x0A00});  // 10, 20, 30
  video(m, Regs{.ax = 0x1010, .bx = 3, .cx = 0x3F00, .dx = 0x0000});  // green 63
  // BX is the first entry and CX the count, so entries 1 and 2 are summed and entry 3 stays as it
  // was.
  video(m, Regs{.ax = 0x101B, .bx = 1, .cx = 2});
  EXPECT_EQ(m.vga()->dac(1), (DacColour{19, 19, 19}));  // 18.9 rounds up
  EXPECT_EQ(m.vga()->dac(2), (DacColour{18, 18, 18}));  // 3 + 11.8 + 3.3
  EXPECT_EQ(m.vga()->dac(3), (DacColour{0, 0x3F, 0}));  // outside the range
}

TEST(Dac, GreySummingAppliesToLaterLoadsUntilTurnedOff) {
  Machine m;
  // AL 0 turns summing on and AL 1 turns it off; bit 1 of the byte at 0x89 records it.
  video(m, Regs{.ax = 0x1200, .bx = 0x0033});
  EXPECT_NE(m.bios_byte(0x89) & 0x02, 0);
  video(m, Regs{.ax = 0x1010, .bx = 4, .cx = 0x3F00, .dx = 0x0000});
  EXPECT_EQ(m.vga()->dac(4), (DacColour{37, 37, 37}));  // green 63: 37.17
  set_mode(m, 3);
  // The mode set loads the DAC again with summing on: 0.11 * 42 = 4.62, rounded to 5.
  EXPECT_EQ(m.vga()->dac(1), (DacColour{5, 5, 5}));  // blue 2Ah
  EXPECT_EQ(m.vga()->dac(0x3F), (DacColour{63, 63, 63}));
  video(m, Regs{.ax = 0x1201, .bx = 0x0033});
  EXPECT_EQ(m.bios_byte(0x89) & 0x02, 0);
  // Another mode set is made because it loads the default colours afresh, now without summing.
  set_mode(m, 3);
  EXPECT_EQ(m.vga()->dac(1), (DacColour{0, 0, 0x2A}));
}

TEST(Dac, AnAnalogueMonochromeDisplaySumsFromPowerOn) {
  Machine m(MachineConfig::profile(Adapter::kMcgaMono));
  EXPECT_NE(m.bios_byte(0x89) & 0x02, 0);
  const DacColour c = m.vga()->dac(1);
  EXPECT_EQ(c.red, c.green);
  EXPECT_EQ(c.green, c.blue);
}

TEST(Dac, BlockLoadAndRead) {
  Machine m;
  const FarPtr table{0x0000, 0x3000};
  const std::array<std::uint8_t, 6> colours{1, 2, 3, 4, 5, 6};
  m.memory().load(table.linear(), colours);
  video(m, Regs{.ax = 0x1012, .bx = 0x40, .cx = 2, .dx = table.offset, .es = table.segment});
  EXPECT_EQ(m.vga()->dac(0x41), (DacColour{4, 5, 6}));
  // Reading into another buffer keeps the check from comparing the input with itself.
  const FarPtr out{0x0100, 0x3000};
  video(m, Regs{.ax = 0x1017, .bx = 0x40, .cx = 2, .dx = out.offset, .es = out.segment});
  for (std::size_t i = 0; i < colours.size(); ++i) {
    EXPECT_EQ(m.memory().read8(out.plus(i).linear()), colours[i]);
  }
}

}  // namespace
}  // namespace pcscreen::pc
