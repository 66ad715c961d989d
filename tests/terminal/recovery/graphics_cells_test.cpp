// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/driver.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/recovery/glyph_fonts.hpp"
#include "frontend/render/recovery/text_recovery.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "graphics/graphics_cursor.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/video/bios/rom_fonts.hpp"
#include "recovery_check.hpp"
#include "terminal/output/vterm_judge.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using testing::draw_text_screen;
using testing::driver_text;
using testing::machine_of;
using testing::text_differences;

constexpr ColourDepth kDepth = ColourDepth::kTrueColour;

// The driver's sample screen in the 25-row graphics mode, an encoder for an 80 x 25 terminal
// and the judge that shows its bytes.
struct DriverScreen {
  explicit DriverScreen(int mouse_buttons = 0) : session(machine_of(25, mouse_buttons)) {
    EXPECT_EQ(session.client().init("G"), 0);
    draw_text_screen(session.client(), 25);
    session.client().hide_cursor();
  }
  void show() { judge.feed(encoder.update(session.machine())); }
  std::string differences(const std::vector<std::pair<int, int>>& skip = {}) {
    return text_differences(session, driver_text(session), judge, kDepth, skip);
  }
  bool is_block(int col, int row) const {
    const char32_t ch = judge.cell(col, row).ch;
    return ch == U' ' || (ch >= U'\u2580' && ch <= U'\u259F');
  }

  host::Session session;
  TerminalEncoder encoder{TerminalCaps{.colours = kDepth, .cols = 80, .rows = 25}};
  VtermJudge judge{80, 25};
};

TEST(RecoveredCells, TheCursorBandIsTheTerminalsCursorOverTheCharacterUnderIt) {
  DriverScreen s;
  driver::DriverState& state = s.session.driver().state();
  for (const auto& [col, row] : {std::pair{16, 3}, std::pair{70, 10}, std::pair{1, 0}}) {
    ASSERT_EQ(s.session.client().set_cursor(static_cast<std::uint16_t>(col),
                                            static_cast<std::uint16_t>(row)),
              0);
    if (state.graphics.cursor.shown == 0) graphics::graphics_cursor_toggle(state);  // band on
    s.show();
    EXPECT_EQ(s.differences(), "") << col << "," << row;
    EXPECT_TRUE(s.judge.cursor_visible());
    EXPECT_EQ(s.judge.cursor_col(), col);
    EXPECT_EQ(s.judge.cursor_row(), row);
    // The band blinks off: the cell is the same, the cursor stays.
    graphics::graphics_cursor_toggle(state);
    s.show();
    EXPECT_EQ(s.differences(), "");
    EXPECT_TRUE(s.judge.cursor_visible());
    EXPECT_EQ(s.judge.cursor_col(), col);
    EXPECT_EQ(s.judge.cursor_row(), row);
  }
  s.session.client().hide_cursor();
  s.show();
  EXPECT_EQ(s.differences(), "");
}

// A cell of its own background among others is no cursor band unless its neighbours show its
// colours inverted: with no cursor shown, it keeps its colours and no cursor appears.
TEST(RecoveredCells, ALoneCellOfAnotherBackgroundIsNoCursor) {
  for (const auto& [col, row] : {std::pair{40, 12}, std::pair{79, 20}, std::pair{60, 1}}) {
    DriverScreen s;
    s.session.client().write_text(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row),
                                  "X", 0x4F00);
    s.show();
    EXPECT_EQ(s.differences(), "") << col << "," << row;
    EXPECT_FALSE(s.judge.cursor_visible()) << col << "," << row;
  }
}

TEST(RecoveredCells, TheMousePointerIsDrawnInBlocksAndTheTextAroundItStays) {
  DriverScreen s(2);
  constexpr int kX = 13 * 8 + 3;
  constexpr int kY = 3 * 19 + 4;
  platform::Regs regs;
  regs.ax = 4;  // the pointer's place, in pixels
  regs.cx = kX;
  regs.dx = kY;
  s.session.machine().interrupt(0x33, regs);
  regs = {};
  regs.ax = 1;  // shown
  s.session.machine().interrupt(0x33, regs);
  const std::string before = s.encoder.update(s.session.machine());
  s.judge.feed(before);
  std::vector<std::pair<int, int>> under;
  for (int row = kY / 19; row <= (kY + 15) / 19; ++row) {
    for (int col = kX / 8; col <= (kX + 15) / 8; ++col)
      under.emplace_back(col, row);
  }
  EXPECT_EQ(s.differences(under), "");
  EXPECT_NE(s.differences(), "") << "the pointer changes no cell";
  EXPECT_TRUE(s.is_block(kX / 8, kY / 19));
  EXPECT_EQ(s.judge.cell(kX / 8 - 1, kY / 19).ch, U'T');
}

TEST(RecoveredCells, AnImageIsDrawnInBlocksAndTheTextBesideItStays) {
  DriverScreen s;
  // A band drawn by program over cells 30..44 of rows 8..9, not on the cells' edges.
  ASSERT_EQ(s.session.client().xor_band(30 * 8 + 3, 8 * 19 + 5, 14 * 8, 30), 0);
  s.show();
  std::vector<std::pair<int, int>> under;
  for (int row = 8; row <= 10; ++row) {
    for (int col = 30; col <= 44; ++col) {
      under.emplace_back(col, row);
      EXPECT_TRUE(s.is_block(col, row)) << col << "," << row;
    }
  }
  EXPECT_EQ(s.differences(under), "");
  // The band's left edge cuts the cell into a blue part and a yellow part: a quadrant symbol
  // in those two colours.
  const VtermJudge::Cell edge = s.judge.cell(30, 9);
  EXPECT_EQ(edge.ch, U'\u2590') << static_cast<unsigned>(edge.ch);
}

// A PC in mode 12h set by its BIOS, drawn on by the BIOS's own teletype.
struct BiosScreen {
  BiosScreen() : session(machine_of(25)) { bios(0x0012); }
  void bios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t dx = 0) {
    platform::Regs regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.dx = dx;
    session.machine().interrupt(0x10, regs);
  }
  void teletype(int col, int row, const std::string& text, std::uint8_t colour) {
    bios(0x0200, 0, static_cast<std::uint16_t>(row << 8 | col));
    for (const char c : text)
      bios(static_cast<std::uint16_t>(0x0E00 | static_cast<std::uint8_t>(c)), colour);
  }
  std::string row_text(int row, int from, int count) const {
    std::string text;
    for (int col = from; col < from + count; ++col)
      text += static_cast<char>(judge.cell(col, row).ch);
    return text;
  }
  host::Session session;
  VtermJudge judge{80, 30};
};

TEST(RecoveredCells, TheBiosTeletypeWritesOnThirtyRowsOfSixteenLines) {
  BiosScreen s;
  s.teletype(0, 0, "Written by the BIOS", 0x0E);
  s.teletype(10, 29, "the thirtieth row", 0x0A);
  TerminalEncoder encoder(TerminalCaps{.colours = kDepth, .cols = 80, .rows = 30});
  s.judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(s.row_text(0, 0, 19), "Written by the BIOS");
  EXPECT_EQ(s.row_text(29, 10, 17), "the thirtieth row");
  EXPECT_EQ(s.judge.cell(0, 0).fg, 0xFFFF55);
  EXPECT_EQ(s.judge.cell(0, 0).bg, 0x000000);
  EXPECT_EQ(s.judge.cell(10, 29).fg, 0x55FF55);
}

TEST(RecoveredCells, AGlyphOfAFontAProgramLoadedIsItsCharacter) {
  BiosScreen s;
  // The ROM's 8 x 16 font in RAM with 'A' redrawn as a cross, named by interrupt 43h.
  constexpr std::uint32_t kFont = 0x70000;
  const std::span<const std::uint8_t> rom = pc::rom_font(16);
  for (std::size_t i = 0; i < rom.size(); ++i)
    s.session.machine().memory().write8(kFont + static_cast<std::uint32_t>(i), rom[i]);
  constexpr std::uint8_t kCross[16] = {0x00, 0x00, 0x81, 0x42, 0x24, 0x18, 0x18, 0x24,
                                       0x42, 0x81, 0x81, 0x42, 0x24, 0x18, 0x00, 0x00};
  for (std::uint32_t line = 0; line < 16; ++line)
    s.session.machine().memory().write8(kFont + 'A' * 16 + line, kCross[line]);
  s.session.machine().memory().write16(0x43 * 4, 0x0000);
  s.session.machine().memory().write16(0x43 * 4 + 2, 0x7000);
  s.teletype(0, 2, "AbA", 0x0F);

  TerminalEncoder encoder(TerminalCaps{.colours = kDepth, .cols = 80, .rows = 30});
  s.judge.feed(encoder.update(s.session.machine()));
  EXPECT_EQ(s.row_text(2, 0, 3), "AbA");

  // Without that font the cross is no character of the ROM's.
  s.session.machine().memory().write16(0x43 * 4, 0x0000);
  s.session.machine().memory().write16(0x43 * 4 + 2, 0xC000);
  encoder.invalidate();
  s.judge.feed(encoder.update(s.session.machine()));
  EXPECT_NE(s.judge.cell(0, 2).ch, U'A');
  EXPECT_EQ(s.judge.cell(1, 2).ch, U'b');
}

// The cells a recovery read, as the check draws them.
testing::ShownCells cells_of(const RecoveredScreen& screen, host::Session& session) {
  const std::array<Rgb, 16> colours = ega_vga_colours(display_hardware_of(session.machine()));
  return [&screen, colours](int col, int row) {
    const RecoveredCell& cell = screen.at(col, row);
    return testing::DrawnCell{cell.glyph ? cell.code : std::uint8_t{0xFE},
                              term_colour(colours[cell.fg], kDepth),
                              term_colour(colours[cell.bg], kDepth)};
  };
}

TEST(RecoveredCells, AMatcherOneDotWrongIsCaughtAndSoIsOneDotWrongOnTheScreen) {
  DriverScreen s;
  const DisplayHardware hardware = display_hardware_of(s.session.machine());
  std::vector<GlyphFont> fonts = glyph_fonts_of(hardware);
  const std::optional<PlanarFrame> frame = read_planar_frame(hardware);
  ASSERT_TRUE(frame);
  const testing::DriverText text = driver_text(s.session);

  TextRecovery sound;
  RecoveredScreen read;
  ASSERT_TRUE(sound.recover(*frame, fonts, read));
  EXPECT_EQ(text_differences(s.session, text, cells_of(read, s.session), kDepth), "");

  // One dot of the 8 x 16 'q' flipped in the fonts the matcher knows.
  for (GlyphFont& font : fonts) {
    if (font.height == 16) font.glyphs['q' * 16 + 5] ^= 0x10;
  }
  TextRecovery faulty;
  RecoveredScreen misread;
  ASSERT_TRUE(faulty.recover(*frame, fonts, misread));
  const std::string found = text_differences(s.session, text, cells_of(misread, s.session), kDepth);
  EXPECT_NE(found.find("cell 16,3"), std::string::npos) << found;

  // One dot of the 'q' on the screen set in its foreground colour: no longer a 'q'.
  s.session.machine().memory().write8(0xA0000 + (3 * 19 + 5) * 80 + 16, 0x00);
  s.show();
  EXPECT_NE(s.judge.cell(16, 3).ch, U'q');
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
