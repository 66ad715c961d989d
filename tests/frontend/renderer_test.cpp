// SPDX-License-Identifier: MIT
#include "frontend/render/renderer.hpp"

#include <gtest/gtest.h>

#include "frontend/render/frames/display_hardware.hpp"
#include "pc/core/machine.hpp"
#include "pc/video/bios/rom_fonts.hpp"
#include "pc/video/vga.hpp"
#include "platform/regs.hpp"

namespace pcscreen::frontend {
namespace {

// The colours of the standard sixteen-colour palette as every adapter's default shows them.
constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
// Intensity adds 55h to each component of the plain colour: blue 00,00,AA becomes 55,55,FF.
constexpr Rgb kLightBlue{0x55, 0x55, 0xFF};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
// The normal level on a green monochrome screen; intense text there adds 55h to each component as
// well.
constexpr Rgb kGreenPhosphor{0x00, 0xAA, 0x00};

// A fresh PC of one profile, with helpers that act as a DOS program would on it.
class Screen {
 public:
  explicit Screen(pc::MachineConfig config = {}) : machine(config) {}
  explicit Screen(pc::Adapter adapter, int rows = 25)
      : machine(with_rows(pc::MachineConfig::profile(adapter), rows)) {}

  // Static, since it runs in the constructor's initialiser list before machine exists. It works on
  // its own copy of the configuration.
  static pc::MachineConfig with_rows(pc::MachineConfig config, int rows) {
    config.text_rows = rows;
    return config;
  }

  // Rows are taken as 80 cells wide, and the position counts from the start of the window, not
  // from the CRTC's start address. In a 40-column mode a row number above 0 would land on the
  // wrong line.
  void put(int col, int row, std::uint8_t code, std::uint8_t attribute) {
    // A CRTC at port 3B4h means a monochrome adapter, whose text window is at B0000h; the colour
    // ones use B8000h.
    const std::uint32_t base = machine.crtc().base() == 0x3B4 ? 0xB0000 : 0xB8000;
    // The character is the low byte and the attribute the high one: put(1, 1, 0xDB, 0x1E) writes
    // the word 1EDBh at offset 162.
    machine.memory().write16(base + static_cast<std::uint32_t>((row * 80 + col) * 2),
                             static_cast<std::uint16_t>(code | (attribute << 8)));
  }
  void video_bios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                  std::uint16_t dx = 0) {
    platform::Regs regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    machine.interrupt(0x10, regs);
  }
  // Keeps nothing between calls, so each picture depends only on the machine's state at that
  // moment. Tests pass false where the cursor might cover the pixels they check.
  ScreenPicture render(bool cursor = true) {
    RenderOptions options;
    options.cursor = cursor;
    return render_display(display_hardware_of(machine), options);
  }

  pc::Machine machine;
};

struct GeometryCase {
  pc::Adapter adapter;
  // Rows asked for in the configuration; text_rows below is what the rendered picture must report.
  int rows;
  int width;
  int height;
  int text_rows;
};

void PrintTo(const GeometryCase& c, std::ostream* os) {
  *os << pc::adapter_name(c.adapter) << " " << c.rows << " rows";
}

class Geometry : public testing::TestWithParam<GeometryCase> {};

// The image size and the text size are checked separately, because a raster can be right while the
// rows read from it are not.
TEST_P(Geometry, EachAdapterShowsItsOwnRaster) {
  const GeometryCase c = GetParam();
  Screen screen(c.adapter, c.rows);
  const ScreenPicture picture = screen.render();
  EXPECT_EQ(picture.image.width(), c.width);
  EXPECT_EQ(picture.image.height(), c.height);
  ASSERT_TRUE(picture.text.has_value());
  EXPECT_EQ(picture.text->columns(), 80);
  EXPECT_EQ(picture.text->rows(), c.text_rows);
}

// Widths are 80 cells of nine dots (720) or eight (640). Heights need not be a multiple of the
// rows: 43 rows of 8 lines fill 344 of 350, and 28 rows of 14 fill 392 of 400.
INSTANTIATE_TEST_SUITE_P(Adapters, Geometry,
                         testing::Values(GeometryCase{pc::Adapter::kMda, 25, 720, 350, 25},
                                         GeometryCase{pc::Adapter::kHercules, 25, 720, 350, 25},
                                         GeometryCase{pc::Adapter::kCga, 25, 640, 200, 25},
                                         GeometryCase{pc::Adapter::kEgaColour, 25, 640, 350, 25},
                                         GeometryCase{pc::Adapter::kEgaColour, 43, 640, 350, 43},
                                         GeometryCase{pc::Adapter::kEgaMono, 25, 720, 350, 25},
                                         GeometryCase{pc::Adapter::kEgaCgaMonitor, 25, 640, 200,
                                                      25},
                                         GeometryCase{pc::Adapter::kMcgaColour, 25, 640, 400, 25},
                                         GeometryCase{pc::Adapter::kVgaColour, 25, 720, 400, 25},
                                         GeometryCase{pc::Adapter::kVgaColour, 28, 720, 400, 28},
                                         GeometryCase{pc::Adapter::kVgaColour, 43, 720, 350, 43},
                                         GeometryCase{pc::Adapter::kVgaColour, 50, 720, 400, 50},
                                         GeometryCase{pc::Adapter::kVgaMono, 25, 720, 400, 25}));

TEST(VgaText, CellsAreNineDotsBySixteenLinesInTheDefaultColours) {
  Screen screen;
  screen.put(1, 1, 0xDB, 0x1E);  // a full block, yellow on blue
  const ScreenPicture picture = screen.render();
  EXPECT_EQ(picture.image.at(9, 16), kYellow);
  EXPECT_EQ(picture.image.at(16, 31), kYellow);
  // On the VGA the ninth dot repeats the eighth for codes C0h to DFh and is background for the
  // others, so DBh is yellow here where most characters would be blue.
  EXPECT_EQ(picture.image.at(17, 16), kYellow) << "the block is a line character: nine dots";
  EXPECT_EQ(picture.image.at(18, 16), kBlack) << "the next cell";
  EXPECT_EQ(picture.image.at(8, 16), kBlack) << "the previous cell";
  EXPECT_EQ(picture.text->at(1, 1).code, 0xDB);
  // The text carries colours already resolved from the attribute: 1Eh gives foreground 14 and
  // background 1.
  EXPECT_EQ(picture.text->at(1, 1).foreground, kYellow);
  EXPECT_EQ(picture.text->at(1, 1).background, kBlue);
}

TEST(VgaText, DrawsGlyphsFromTheRomFontOfTheLoadedHeight) {
  Screen screen(pc::Adapter::kVgaColour, 50);  // the 8x8 font
  screen.put(0, 0, 'A', 0x07);
  const RgbImage image = screen.render(false).image;
  const auto font = pc::rom_font(8);
  for (int line = 0; line < 8; ++line) {
    for (int dot = 0; dot < 8; ++dot) {
      // The font stores one byte per glyph line, eight per character, so 'A' (65) starts at byte
      // 520. Bit 7 is the leftmost dot, hence the shift by 7 - dot. The ninth dot is not in the
      // font and is not checked.
      const bool lit = (font[static_cast<std::size_t>('A' * 8 + line)] >> (7 - dot)) & 1;
      EXPECT_EQ(image.at(dot, line), lit ? kGrey : kBlack) << dot << "," << line;
    }
  }
}

TEST(VgaText, ColoursGoThroughThePaletteRegistersAndTheDac) {
  Screen screen;
  screen.put(0, 0, 0xDB, 0x0E);
  // Colour 14 is palette register 14, value 3Eh by default, and DAC register 3Eh.
  screen.video_bios(0x1010, 0x003E, 0, 0);  // DAC 3Eh: black
  EXPECT_EQ(screen.render().image.at(2, 2), kBlack);
  // BX names the DAC register, DH holds red, CH green and CL blue, each of six bits; the full
  // value 3Fh must come out as FFh.
  screen.video_bios(0x1010, 0x003E, 0x003F, 0x0000);  // DAC 3Eh: full blue
  EXPECT_EQ(screen.render().image.at(2, 2), (Rgb{0, 0, 0xFF}));
  // BL is the palette register and BH its new value. The colour now comes from DAC register 04h,
  // which still has its default, so the blue just put in 3Eh no longer matters.
  screen.video_bios(0x1000, 0x040E);  // palette register 14 -> value 04h, red
  EXPECT_EQ(screen.render().image.at(2, 2), kRed);
}

TEST(VgaText, AttributeBit7BlinksUntilBlinkIsTurnedOff) {
  Screen screen;
  // A space shows nothing but background. In 9Eh the background bits 4 to 6 are 1, and bit 7
  // either blinks the character or raises the background to colour 9.
  screen.put(0, 0, ' ', 0x9E);
  ScreenPicture picture = screen.render();
  EXPECT_EQ(picture.image.at(2, 2), kBlue);
  EXPECT_TRUE(picture.text->at(0, 0).blink);
  screen.video_bios(0x1003, 0x0000);  // bit 7 is background intensity
  picture = screen.render();
  EXPECT_EQ(picture.image.at(2, 2), kLightBlue);
  EXPECT_FALSE(picture.text->at(0, 0).blink);
}

TEST(VgaText, CursorFollowsTheCrtcPositionAndShape) {
  Screen screen;
  // DH is the row and DL the column, so DX is 0305h.
  screen.video_bios(0x0200, 0x0000, 0, (3 << 8) | 5);  // row 3, column 5
  screen.video_bios(0x0100, 0, 0x0E0F);                // lines 14-15... as the BIOS scales
  // The shape is read back from the machine, since the BIOS may convert the requested lines to the
  // height of the loaded font. The expectation follows what was really set.
  const std::uint16_t shape = screen.machine.cursor_shape();
  const int first = (shape >> 8) & 0x1F;
  const int last = shape & 0x1F;
  // With the first line past the last, the loop would expect no line to be covered and prove
  // nothing about the cursor.
  ASSERT_LE(first, last);
  const RgbImage image = screen.render().image;
  const int x = 5 * 9 + 4;
  const int top = 3 * 16;
  for (int line = 0; line < 16; ++line) {
    const bool covered = line >= first && line <= last;
    EXPECT_EQ(image.at(x, top + line), covered ? kGrey : kBlack) << "line " << line;
  }
  // The same lit pixel must go dark once the option is off, while the CRTC still has the cursor
  // on.
  EXPECT_EQ(screen.render(false).image.at(x, top + first), kBlack) << "left out when asked";
}

TEST(VgaText, CursorTurnedOffInTheCrtcIsNotShown) {
  Screen screen;
  screen.video_bios(0x0100, 0, 0x2000);
  const RgbImage image = screen.render().image;
  for (int y = 0; y < 16; ++y)
    EXPECT_EQ(image.at(3, y), kBlack) << y;
}

TEST(VgaText, TwentyEightRowsLeaveTheBottomLinesToTheBorder) {
  Screen screen(pc::Adapter::kVgaColour, 28);
  // The last row is filled with white so that text and blue border cannot be confused where they
  // meet.
  for (int col = 0; col < 80; ++col)
    screen.put(col, 27, 0xDB, 0x0F);
  screen.video_bios(0x1001, 0x0100);  // overscan: blue
  const RgbImage image = screen.render(false).image;
  EXPECT_EQ(image.at(0, 27 * 14 + 13), (Rgb{0xFF, 0xFF, 0xFF})) << "the last row";
  for (int y = 392; y < 400; ++y)
    EXPECT_EQ(image.at(0, y), kBlue) << y;
}

TEST(VgaText, TheScreenIsBlackWhileTheProcessorOwnsThePalette) {
  Screen screen;
  screen.put(0, 0, 0xDB, 0x0F);
  // Port 3C0h takes index and data in turn, and reading 3DAh makes the next write an index.
  // Without the read, the 0 might be stored as data instead.
  screen.machine.in(0x3DA);      // attribute flip-flop to index
  screen.machine.out(0x3C0, 0);  // palette address source 0
  const ScreenPicture picture = screen.render();
  EXPECT_EQ(picture.image.at(1, 1), kBlack);
  // A blanked screen reports no text either, although the block is still in memory.
  EXPECT_FALSE(picture.text.has_value());
}

TEST(VgaText, StartAddressScrollsTheDisplayedPage) {
  Screen screen;
  screen.put(0, 1, 'Z', 0x07);
  screen.machine.out(0x3D4, 0x0D);
  // The start address counts cells, not bytes, so 80 is exactly one row. Index 0Dh is its low
  // half.
  screen.machine.out(0x3D5, 80);  // start one row further on
  const ScreenPicture picture = screen.render();
  EXPECT_EQ(picture.text->at(0, 0).code, 'Z');
}

TEST(MonochromeText, ShowsUnderlineReverseAndIntensityInGreen) {
  Screen screen(pc::Adapter::kMda);
  // Three attributes side by side: reverse video, underline, and intensity on a full block. The
  // first two cells hold spaces, so whatever is lit there comes from the attribute.
  screen.put(0, 0, ' ', 0x70);
  screen.put(1, 0, ' ', 0x01);
  screen.put(2, 0, 0xDB, 0x0F);
  const RgbImage image = screen.render(false).image;
  EXPECT_EQ(image.at(4, 4), kGreenPhosphor) << "reverse video";
  EXPECT_EQ(image.at(9 + 4, 13), kGreenPhosphor) << "the underline on the last line";
  EXPECT_EQ(image.at(9 + 4, 12), kBlack);
  EXPECT_EQ(image.at(18 + 4, 4), (Rgb{0x55, 0xFF, 0x55})) << "intensity";
}

TEST(MonochromeText, VgaMonoUnderlinesOnTheLineTheCrtcNames) {
  Screen screen(pc::Adapter::kVgaMono);
  screen.put(0, 0, ' ', 0x01);
  const RgbImage image = screen.render(false).image;
  // The low five bits of CRTC register 14h give the underline's line within the cell. Reading them
  // from the machine keeps the test independent of the mode's default.
  const int line = screen.machine.crtc().reg(0x14) & 0x1F;
  // A line beyond the 16-line cell would never be drawn, and the pixel checked would belong to the
  // row below.
  ASSERT_LT(line, 16);
  EXPECT_NE(image.at(4, line), kBlack);
  EXPECT_EQ(image.at(4, line - 1), kBlack);
}

// A program that sets the 6845's displayed rows gets that many rows on the MDA and the CGA,
// not the adapter's usual 25.
TEST(CrtcText, TheDisplayedRowsRegisterSetsTheRowsShown) {
  for (const pc::Adapter adapter : {pc::Adapter::kMda, pc::Adapter::kCga}) {
    Screen screen(adapter);
    // The index port is 3B4h on the MDA and 3D4h on the CGA, with the data port right after it.
    // Register 6 is the number of displayed rows.
    const std::uint16_t index = screen.machine.crtc().base();
    screen.machine.out(index, 0x06);
    screen.machine.out(static_cast<std::uint16_t>(index + 1), 20);
    const ScreenPicture picture = screen.render(false);
    ASSERT_TRUE(picture.text.has_value());
    EXPECT_EQ(picture.text->rows(), 20) << "adapter " << static_cast<int>(adapter);
  }
}

// Rows set past what the usual 400 scan lines hold are drawn to the bottom of the picture, the
// last of them as text and not as border.
TEST(CrtcText, RowsPastFourHundredLinesAreDrawnToTheBottom) {
  struct Case {
    pc::Adapter adapter;
    std::uint8_t rows;
    std::uint8_t attribute;
  };
  // Heights of 480, 408 and 406 lines. 51 rows of 8 and 29 rows of 14 are the smallest counts that
  // pass 400 lines on their adapters.
  for (const Case c : {Case{pc::Adapter::kCga, 60, 0x0F}, Case{pc::Adapter::kCga, 51, 0x0F},
                       Case{pc::Adapter::kMda, 29, 0x07}}) {
    Screen screen(c.adapter);
    const std::uint16_t index = screen.machine.crtc().base();
    screen.machine.out(index, 0x06);
    screen.machine.out(static_cast<std::uint16_t>(index + 1), c.rows);
    // A full block in every cell of the text window, so that the last row, wherever it wraps
    // to, is lit.
    const int cells = c.adapter == pc::Adapter::kMda ? 0x800 : 0x2000;
    // The windows hold 2,048 cells on the MDA and 8,192 on the CGA. 29 MDA rows need 2,320 cells,
    // more than there are, so the last row shows cells from the start of the window again.
    for (int cell = 0; cell < cells; ++cell)
      screen.put(cell % 80, cell / 80, 0xDB, c.attribute);
    const ScreenPicture picture = screen.render(false);
    const int cell_height = c.adapter == pc::Adapter::kMda ? 14 : 8;
    ASSERT_EQ(picture.image.height(), c.rows * cell_height) << static_cast<int>(c.adapter);
    // The top line, the last line a 400-line picture would have, and the very last line.
    for (const int y : {0, 399, c.rows * cell_height - 1})
      EXPECT_NE(picture.image.at(1, y), kBlack)
          << "adapter " << static_cast<int>(c.adapter) << " line " << y;
  }
}

TEST(CgaText, FortyColumnsDoubleEveryDot) {
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kCga);
  config.text_columns = 40;
  Screen screen(config);
  // Cell 1 is two bytes in. Its eight dots are doubled, so it covers pixels 16 to 31, while its
  // height stays at 8 lines.
  screen.machine.memory().write16(0xB8000 + 2, 0x0FDB);  // column 1
  const ScreenPicture picture = screen.render(false);
  EXPECT_EQ(picture.image.width(), 640);
  EXPECT_EQ(picture.text->columns(), 40);
  EXPECT_EQ(picture.image.at(15, 0), kBlack);
  EXPECT_EQ(picture.image.at(16, 0), (Rgb{0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(picture.image.at(31, 7), (Rgb{0xFF, 0xFF, 0xFF}));
}

TEST(CgaText, VideoDisabledInTheModeControlRegisterShowsNothing) {
  Screen screen(pc::Adapter::kCga);
  screen.put(0, 0, 0xDB, 0x0F);
  // Bit 3 of the mode control register enables the video signal; 21h leaves it clear, where 29h
  // would be the same mode with the picture on.
  screen.machine.out(0x3D8, 0x21);  // 80 columns, video off
  const ScreenPicture picture = screen.render();
  EXPECT_FALSE(picture.text.has_value());
  EXPECT_EQ(picture.image.at(1, 1), kBlack);
}

TEST(PlanarGraphics, ShowsThePlanesThroughThePalette) {
  pc::MachineConfig config;
  // Mode 12h is set from the start: 640 by 480 in sixteen colours, one bit per pixel in each of
  // four planes.
  config.video_mode = 0x12;
  Screen screen(config);
  pc::Vga& vga = *screen.machine.vga();
  // Byte 0 of line 0: the first pixel in plane 0 (colour 1), the second in planes 0 and 2
  // (colour 5), the last in all four (colour 15).
  vga.set_planes_at(0, 0x00000000u | 0xC1u | (0x41u << 16) | (0x01u << 8) | (0x01u << 24));
  const ScreenPicture picture = screen.render();
  ASSERT_EQ(picture.image.width(), 640);
  ASSERT_EQ(picture.image.height(), 480);
  EXPECT_FALSE(picture.text.has_value());
  EXPECT_EQ(picture.image.at(0, 0), kBlue);
  EXPECT_EQ(picture.image.at(1, 0), (Rgb{0xAA, 0x00, 0xAA}));
  EXPECT_EQ(picture.image.at(7, 0), (Rgb{0xFF, 0xFF, 0xFF}));
  // Pixel 2 has no bit set in any plane: the bytes C1h, 41h, 01h and 01h touch only pixels 0, 1
  // and 7.
  EXPECT_EQ(picture.image.at(2, 0), kBlack);
  EXPECT_EQ(picture.image.at(0, 1), kBlack);
  // BL is register 1 and BH the value 4. The planes are left as they were, so only the lookup of
  // colour 1 turns the pixel from blue to red.
  screen.video_bios(0x1000, 0x0401);  // colour 1 shows palette value 04h
  EXPECT_EQ(screen.render().image.at(0, 0), kRed);
}

}  // namespace
}  // namespace pcscreen::frontend
