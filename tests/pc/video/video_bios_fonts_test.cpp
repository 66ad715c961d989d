// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <span>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"
#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Loads the ROM text fonts on the EGA and VGA and checks that the BIOS data, the CRTC registers
// and the answer of 1130h all agree on the new rows and character height. A second group asks
// 1130h where each ROM font lies and compares the guest memory there with rom_font() byte by byte.
// The remaining tests cover going back from 50 rows to 25, writes to the font ROM and the
// configurable row count.
struct FontLoad {
  Adapter adapter;
  std::uint8_t subfunction;
  // Rows are the scan lines divided by the height, rounded down: 400 / 14 gives 28 on the VGA, 350
  // / 8 gives 43 on the EGA.
  int rows;
  int height;
  std::uint16_t crtc_cursor;  // what the CRTC shows for the BIOS shape 0607h
};

class TextFontLoad : public testing::TestWithParam<FontLoad> {};

TEST_P(TextFontLoad, SetsTheRowsForTheFontAndKeepsTextMemory) {
  const FontLoad& f = GetParam();
  Machine m(MachineConfig::profile(f.adapter));
  // Cell 81 is row 1, column 1. It is written before the load, so a load that cleared the text
  // memory would lose it.
  m.memory().write16(0xB8000 + 2 * 81, 0x1E41);
  video(m, Regs{.ax = static_cast<std::uint16_t>(0x1100 | f.subfunction), .bx = 0});
  EXPECT_EQ(m.bios_byte(0x84), f.rows - 1);
  EXPECT_EQ(m.bios_word(0x85), f.height);
  EXPECT_EQ(m.text_rows(), f.rows);
  EXPECT_EQ(m.memory().read16(0xB8000 + 2 * 81), 0x1E41);
  EXPECT_EQ(m.crtc().reg(0x09) & 0x1F, f.height - 1);
  // The vertical display end covers exactly the rows.
  const int end =
      m.crtc().reg(0x12) | ((m.crtc().reg(0x07) & 0x02) << 7) | ((m.crtc().reg(0x07) & 0x40) << 3);
  // Bits 8 and 9 of the display end sit in bits 1 and 6 of register 0x07. For 28 rows of 14 lines
  // the end is 391 = 0x187: 0x87 in register 0x12 plus bit 8.
  EXPECT_EQ(end, f.rows * f.height - 1);
  // The BIOS keeps the shape as it was given for an 8-line cell, while the CRTC gets it moved to
  // the bottom of a taller one, such as 0x0D0E for 16 lines.
  EXPECT_EQ(m.bios_word(0x60), 0x0607);
  EXPECT_EQ(m.cursor_shape(), f.crtc_cursor);
  const Regs info = video(m, Regs{.ax = 0x1130, .bx = 0x0000});
  EXPECT_EQ(info.dl(), f.rows - 1);
  EXPECT_EQ(info.cx, f.height);
}

// Subfunctions 01h, 02h and 04h must give the same result here as 11h, 12h and 14h.
INSTANTIATE_TEST_SUITE_P(Loads, TextFontLoad,
                         testing::Values(FontLoad{Adapter::kVgaColour, 0x11, 28, 14, 0x0B0C},
                                         FontLoad{Adapter::kVgaColour, 0x12, 50, 8, 0x0607},
                                         FontLoad{Adapter::kVgaColour, 0x14, 25, 16, 0x0D0E},
                                         FontLoad{Adapter::kVgaColour, 0x01, 28, 14, 0x0B0C},
                                         FontLoad{Adapter::kVgaColour, 0x02, 50, 8, 0x0607},
                                         FontLoad{Adapter::kVgaColour, 0x04, 25, 16, 0x0D0E},
                                         FontLoad{Adapter::kEgaColour, 0x12, 43, 8, 0x0607},
                                         FontLoad{Adapter::kEgaColour, 0x11, 25, 14, 0x0B0C}));

TEST(TextFontLoad, The50RowScreenGoesBackTo25WithThe8x16Font) {
  Machine m;
  video(m, Regs{.ax = 0x1112, .bx = 0});
  video(m, Regs{.ax = 0x1114, .bx = 0});
  EXPECT_EQ(m.text_rows(), 25);
  // The word at 0x4C is the page size: 25 rows of 80 two-byte cells take 4000 bytes, rounded up to
  // 4096.
  EXPECT_EQ(m.bios_word(0x4C), 0x1000);
}

struct RomFont {
  std::uint8_t selector;
  int height;
  int first_glyph;
};

class FontInformation : public testing::TestWithParam<RomFont> {};

TEST_P(FontInformation, PointsAtTheRomFont) {
  const RomFont& f = GetParam();
  Machine m;
  const Regs r = video(m, Regs{.ax = 0x1130, .bx = static_cast<std::uint16_t>(f.selector << 8)});
  EXPECT_EQ(r.es, 0xC000);
  EXPECT_EQ(r.cx, 16) << "CX is the height of the font on the screen, not of the one asked for";
  EXPECT_EQ(r.dl(), 24);
  const std::span<const std::uint8_t> font = rom_font(f.height);
  // Selector 4 starts at character 128, so its comparison begins at byte 128 * 8 = 1024 and runs
  // to the end of the font.
  const std::size_t first = static_cast<std::size_t>(f.first_glyph) * f.height;
  for (std::size_t i = 0; first + i < font.size(); ++i) {
    ASSERT_EQ(m.memory().read8(FarPtr{r.bp, r.es}.plus(i).linear()), font[first + i])
        << "byte " << i;
  }
}

// The 8 x 8 font holds characters 128-255 straight after 0-127, as selector 4 shows.
INSTANTIATE_TEST_SUITE_P(Selectors, FontInformation,
                         testing::Values(RomFont{2, 14, 0}, RomFont{3, 8, 0}, RomFont{4, 8, 128},
                                         RomFont{6, 16, 0}));

TEST(FontInformation, TheRomCannotBeWritten) {
  Machine m;
  const Regs r = video(m, Regs{.ax = 0x1130, .bx = 0x0600});
  const FarPtr a_glyph = FarPtr{r.bp, r.es}.plus('A' * 16 + 5);
  const std::uint8_t before = m.read8(a_glyph);
  // The complement differs from the old byte in every bit, so a write that got through could not
  // go unnoticed.
  m.write8(a_glyph, static_cast<std::uint8_t>(~before));
  EXPECT_EQ(m.read8(a_glyph), before);
}

TEST(FontInformation, TheReportedRowsCanBeOverridden) {
  MachineConfig c;
  // DL holds the last row number, so 30 rows are reported as 29.
  c.font_info_rows = 30;
  Machine m(c);
  EXPECT_EQ(video(m, Regs{.ax = 0x1130, .bx = 0}).dl(), 29);
}

}  // namespace
}  // namespace pcscreen::pc
