// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "pc/core/machine.hpp"
#include "pc/pc_test_calls.hpp"
#include "pc/video/bios/rom_fonts.hpp"

// 09h, 0Ah and 0Eh in mode 12h draw the 8 x 16 glyph into the planes in the colour BL.
namespace pcscreen::pc {
namespace {

using platform::Regs;
using namespace test_calls;

// Draws characters in mode 12h through the BIOS and compares the screen pixel by pixel with the
// ROM glyphs. The fixture fills the planes with one known colour and puts a marker byte in the
// text memory, so a test can tell a drawn cell from an untouched or scrolled one. Most tests then
// check that the VGA registers are back in their rest state. Further tests read characters back
// with 08h, and a derived fixture repeats the drawing checks for strings written with 13h.
constexpr int kCell = 16;
// It must not be 0: drawn cells and scrolled-in rows get colour 0 behind the glyph, and an
// untouched cell has to look different.
constexpr std::uint8_t kBackground = 0x05;

class GraphicsChars : public testing::Test {
 protected:
  GraphicsChars() {
    set_mode(m, 0x12);
    // The fill must follow the mode set, which clears the planes. One address covers eight pixels,
    // and the packed value holds plane 0 in its lowest byte, so 0xFF in bytes 0 and 2 makes colour
    // 1 + 4 = 5.
    for (std::uint16_t at = 0; at < 480 * 80; ++at)
      vga().set_planes_at(at, 0x00FF00FFu);  // colour 5 everywhere
    m.write8(FarPtr{0, 0xB800}, 0x5A);
  }
  Vga& vga() { return *m.vga(); }

  // The cell at (row, col) shows `code`: glyph pixels `fg`, the rest `bg`.
  void expect_glyph(int row, int col, std::uint8_t code, std::uint8_t fg, std::uint8_t bg) {
    const auto glyph = rom_font(kCell).subspan(static_cast<std::size_t>(code * kCell), kCell);
    for (int line = 0; line < kCell; ++line) {
      for (int x = 0; x < 8; ++x) {
        // Bit 7 of a glyph byte is the leftmost pixel.
        const bool on = (glyph[static_cast<std::size_t>(line)] >> (7 - x)) & 1;
        // A failed ASSERT leaves only this helper; the test that called it carries on.
        ASSERT_EQ(vga().pixel(col * 8 + x, row * kCell + line), on ? fg : bg)
            << "cell " << row << "," << col << " line " << line << " x " << x;
      }
    }
  }
  // Set/reset and its enable, the logical function, the bit mask and the map mask. Left changed,
  // they would alter the next direct write to the planes.
  void expect_rest_state() {
    EXPECT_EQ(vga().graphics_register(0), 0x00);
    EXPECT_EQ(vga().graphics_register(1), 0x00);
    EXPECT_EQ(vga().graphics_register(3), 0x00);
    EXPECT_EQ(vga().graphics_register(8), 0xFF);
    EXPECT_EQ(vga().sequencer_register(2), 0x0F);
  }

  Machine m;
};

TEST_F(GraphicsChars, TeletypeDrawsInTheColourAndMovesTheCursor) {
  set_cursor(m, 3, 10);
  video(m, Regs{.ax = 0x0E41, .bx = 0x000E});
  expect_glyph(3, 10, 'A', 0x0E, 0x00);
  // With equal foreground and background the character does not matter: this checks that the whole
  // cell has one colour.
  expect_glyph(3, 11, ' ', kBackground, kBackground);  // the next cell is untouched
  EXPECT_EQ(read_cursor(m).dx, 0x030B);
  EXPECT_EQ(m.read8(FarPtr{0, 0xB800}), 0x5A);  // nothing goes to the text memory
  expect_rest_state();
}

TEST_F(GraphicsChars, BitSevenXorsTheGlyphOntoTheScreen) {
  video(m, Regs{.ax = 0x0941, .bx = 0x008F, .cx = 1});
  // Bit 7 of BL asks for XOR and the low bits give the colour: 5 ^ 0x0F = 0x0A on the glyph, while
  // the other pixels keep 5. The second identical call turns 0x0A back into 5.
  expect_glyph(0, 0, 'A', kBackground ^ 0x0F, kBackground);
  video(m, Regs{.ax = 0x0941, .bx = 0x008F, .cx = 1});
  expect_glyph(0, 0, 'A', kBackground, kBackground);
  expect_rest_state();
}

TEST_F(GraphicsChars, RepeatedCharactersStopAtTheEndOfTheRowAndLeaveTheCursor) {
  set_cursor(m, 2, 78);
  // Five copies are asked for from column 78, but only columns 78 and 79 are left in the row.
  video(m, Regs{.ax = 0x0A23, .bx = 0x0003, .cx = 5});
  expect_glyph(2, 78, '#', 0x03, 0x00);
  expect_glyph(2, 79, '#', 0x03, 0x00);
  expect_glyph(3, 0, ' ', kBackground, kBackground);
  EXPECT_EQ(read_cursor(m).dx, 0x024E);
}

TEST_F(GraphicsChars, TeletypeOnTheLastCellScrollsInColourZero) {
  set_cursor(m, 29, 79);
  video(m, Regs{.ax = 0x0E58, .bx = 0x0009});
  // The X was drawn on row 29 and then moved up with the scroll. The cursor ends at 0x1D00, which
  // is row 29, column 0.
  expect_glyph(28, 79, 'X', 0x09, 0x00);
  expect_glyph(29, 0, ' ', 0x00, 0x00);
  expect_glyph(28, 0, ' ', kBackground, kBackground);
  EXPECT_EQ(read_cursor(m).dx, 0x1D00);
  expect_rest_state();
}

// 08h finds the character by its glyph: pixels of any colour but 0 are the glyph. A blank
// glyph (space, 255) reads as 0, the first blank one; AH, the attribute, is 0.
TEST_F(GraphicsChars, ReadingACharacterRecognisesItsGlyph) {
  struct Read {
    std::uint8_t drawn;
    std::uint8_t colour;
    std::uint8_t read;
  };
  for (const Read r : {Read{'A', 0x0E, 'A'}, Read{'g', 0x01, 'g'}, Read{0x01, 0x0F, 0x01},
                       Read{0xB1, 0x08, 0xB1}, Read{' ', 0x0E, 0x00}, Read{0xFF, 0x0E, 0x00}}) {
    set_cursor(m, 4, 20);
    // 09h does not move the cursor, so the 08h call below reads the very cell drawn here.
    video(m, Regs{.ax = static_cast<std::uint16_t>(0x0900 | r.drawn), .bx = r.colour, .cx = 1});
    // Comparing the whole of AX also checks that AH is 0.
    EXPECT_EQ(video(m, Regs{.ax = 0x0800, .bx = 0}).ax, r.read) << "drawn " << int(r.drawn);
  }
  expect_rest_state();
  EXPECT_EQ(vga().graphics_register(5), 0x00) << "read mode 0 again";
  EXPECT_EQ(vga().graphics_register(2), 0x00);
  EXPECT_EQ(vga().graphics_register(7), 0x0F);
}

TEST_F(GraphicsChars, ACellFullOfOneColourReadsAsTheFullBlock) {
  set_cursor(m, 0, 0);  // colour 5 in every pixel
  // Every pixel differs from 0, so the cell counts as completely filled, which is character 0xDB.
  EXPECT_EQ(video(m, Regs{.ax = 0x0800}).ax, 0x00DB);
  video(m, Regs{.ax = 0x0941, .bx = 0x000E, .cx = 1});
  video(m, Regs{.ax = 0x0942, .bx = 0x008E, .cx = 1});  // B XORed onto A: no glyph of the font
  // A cell that matches no glyph gives 0, the same answer as a blank one.
  EXPECT_EQ(video(m, Regs{.ax = 0x0800}).ax, 0x0000);
}

// --- write string (13h) in mode 12h: the attribute is the colour ---

constexpr FarPtr kString{0x0100, 0x3000};

class GraphicsWriteString : public GraphicsChars {
 protected:
  // `count` is in characters, not bytes. With bit 1 of `al` set the string holds pairs of
  // character and colour, so two characters take four bytes. Bit 0 decides whether the cursor
  // moves.
  Regs write_string(std::uint8_t al, std::uint8_t bl, std::uint8_t row, std::uint8_t col,
                    std::string_view bytes, std::uint16_t count) {
    for (std::size_t i = 0; i < bytes.size(); ++i)
      m.write8(kString.plus(static_cast<std::uint32_t>(i)), static_cast<std::uint8_t>(bytes[i]));
    return video(m, Regs{.ax = static_cast<std::uint16_t>(0x1300 | al),
                         .bx = static_cast<std::uint16_t>(0x0700 | bl),  // BH: no other page
                         .cx = count,
                         .dx = static_cast<std::uint16_t>((row << 8) | col),
                         .bp = kString.offset,
                         .es = kString.segment});
  }
};

TEST_F(GraphicsWriteString, DrawsInTheColourInBlAndMovesTheCursor) {
  write_string(0x01, 0x0E, 3, 10, "AB", 2);
  expect_glyph(3, 10, 'A', 0x0E, 0x00);
  expect_glyph(3, 11, 'B', 0x0E, 0x00);
  expect_glyph(3, 12, ' ', kBackground, kBackground);
  EXPECT_EQ(read_cursor(m).dx, 0x030C);
  EXPECT_EQ(m.read8(FarPtr{0, 0xB800}), 0x5A);  // nothing goes to the text memory
  expect_rest_state();
}

TEST_F(GraphicsWriteString, ColoursFromTheStringWithBitSevenAsXorAndTheCursorKept) {
  set_cursor(m, 7, 7);
  // The literal is split because "\x8FB" would be read as one longer hex escape.
  write_string(0x02, 0x0E, 3, 10,
               "A\x8F"
               "B\x02",
               2);
  expect_glyph(3, 10, 'A', kBackground ^ 0x0F, kBackground);
  expect_glyph(3, 11, 'B', 0x02, 0x00);
  EXPECT_EQ(read_cursor(m).dx, 0x0707);
  // This XORs the same glyph with the same colour, now from BL, and so brings the background back.
  write_string(0x00, 0x8F, 3, 10, "A", 1);
  expect_glyph(3, 10, 'A', kBackground, kBackground);
  expect_rest_state();
}

TEST_F(GraphicsWriteString, WrapsAtTheEndOfARow) {
  write_string(0x01, 0x0C, 4, 79, "AB", 2);
  expect_glyph(4, 79, 'A', 0x0C, 0x00);
  expect_glyph(5, 0, 'B', 0x0C, 0x00);
  EXPECT_EQ(read_cursor(m).dx, 0x0501);
}

TEST_F(GraphicsWriteString, ReachesTheLastRowAndScrollsInColourZero) {
  set_cursor(m, 7, 7);
  // X and Y fill the last two cells of the screen. Z has no row to go to, so everything moves up
  // by one and Z lands at the start of the new row 29.
  write_string(0x00, 0x09, 29, 78, "XYZ", 3);
  expect_glyph(28, 78, 'X', 0x09, 0x00);
  expect_glyph(28, 79, 'Y', 0x09, 0x00);
  expect_glyph(29, 0, 'Z', 0x09, 0x00);
  expect_glyph(29, 1, ' ', 0x00, 0x00);
  expect_glyph(28, 0, ' ', kBackground, kBackground);  // row 29 as it was, moved up
  EXPECT_EQ(read_cursor(m).dx, 0x0707) << "the cursor goes back";
  expect_rest_state();
}

TEST_F(GraphicsWriteString, CarriageReturnAndLineFeedMoveTheCursor) {
  // The count of 4 includes the two control characters: they take no cell, and only move the
  // cursor to column 0 and then down to row 4.
  write_string(0x01, 0x0A, 3, 10, "A\r\nB", 4);
  expect_glyph(3, 10, 'A', 0x0A, 0x00);
  expect_glyph(3, 11, ' ', kBackground, kBackground);
  expect_glyph(4, 0, 'B', 0x0A, 0x00);
  EXPECT_EQ(read_cursor(m).dx, 0x0401);
}

}  // namespace
}  // namespace pcscreen::pc
