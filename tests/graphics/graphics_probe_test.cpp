// SPDX-License-Identifier: MIT
#include "graphics/graphics_probe.hpp"

#include <gtest/gtest.h>

#include <span>

#include "graphics_session.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {
namespace {

using display::ScreenInfo;
using testing::GraphicsSession;
using testing::vga_with_rows;

struct ProbeCase {
  const char* name;
  int text_rows;
  std::uint16_t cell_lines, row_starts, gfx_rows, font_reload;
};

class ProbePerRows : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(ProbePerRows, BuildsTablesAndGeometryForTheBiosRowCount) {
  const ProbeCase& c = GetParam();
  GraphicsSession s(vga_with_rows(c.text_rows));
  s.start("");
  const GraphicsTables& tables = s.state().graphics.tables;
  EXPECT_EQ(s.info_word(ScreenInfo::kGraphicsKind), 4);
  EXPECT_EQ(tables.cell_lines, c.cell_lines);
  EXPECT_EQ(tables.font_reload, c.font_reload);
  EXPECT_EQ(tables.row_starts, c.row_starts);
  for (std::uint16_t r = 0; r < tables.row_starts; ++r)
    EXPECT_EQ(tables.row_line[r], r * c.cell_lines) << "row " << r;
  for (std::uint16_t l = 0; l < 480; l += 37)
    EXPECT_EQ(tables.line_offset[l], l * 80);
  EXPECT_EQ(tables.line_offset[479], 479 * 80);
  for (unsigned ch = 0; ch < 256; ch += 51)
    EXPECT_EQ(tables.glyph_offset[ch], ch * c.cell_lines);
  // The graphics fields of ScreenInfo, and the geometry made from them.
  EXPECT_EQ(s.info_word(ScreenInfo::kPixelWidth), 640);
  EXPECT_EQ(s.info_word(ScreenInfo::kPixelHeight), 480);
  EXPECT_EQ(s.info_word(ScreenInfo::kCellWidth), 8);
  EXPECT_EQ(s.info_word(ScreenInfo::kCellHeight), c.cell_lines);
  EXPECT_EQ(s.info_word(ScreenInfo::kMetricX), 67);
  EXPECT_EQ(s.info_word(ScreenInfo::kMetricY), 67);
  EXPECT_EQ(s.info_word(ScreenInfo::kGfxCellWidth), 8);
  EXPECT_EQ(s.info_word(ScreenInfo::kGfxCellHeight), c.cell_lines);
  EXPECT_EQ(s.info_word(ScreenInfo::kPlanes), 4);
  EXPECT_EQ(s.state().display.gfx_cols, 80);
  EXPECT_EQ(s.state().display.gfx_rows, c.gfx_rows);
  EXPECT_EQ(s.state().display.max_rows, c.gfx_rows);
  // A text start-up keeps the text presentation's rows.
  EXPECT_EQ(s.info_word(ScreenInfo::kRows), c.text_rows);
}

INSTANTIATE_TEST_SUITE_P(Vga, ProbePerRows,
                         ::testing::Values(ProbeCase{"rows25", 25, 19, 26, 25, 0x14},
                                           ProbeCase{"rows28", 28, 17, 29, 28, 0x11},
                                           ProbeCase{"rows50", 50, 9, 54, 53, 0x12}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct GlyphCase {
  int text_rows, font_height;
  std::uint8_t ch;
};

class GlyphExtension : public ::testing::TestWithParam<GlyphCase> {};

// Glyphs stand at the top of the cell; B0h to DFh repeat their last font row to the bottom.
TEST_P(GlyphExtension, ExtendsOnlyLineAndBlockCharacters) {
  const GlyphCase& c = GetParam();
  GraphicsSession s(vga_with_rows(c.text_rows));
  s.start("");
  const GraphicsTables& tables = s.state().graphics.tables;
  const auto expected = testing::expected_glyph(c.font_height, tables.cell_lines, c.ch);
  const std::span<const std::uint8_t> glyph(&tables.glyph_store[tables.glyph_offset[c.ch]],
                                            tables.cell_lines);
  EXPECT_EQ(std::vector<std::uint8_t>(glyph.begin(), glyph.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(Vga, GlyphExtension,
                         ::testing::Values(GlyphCase{25, 16, 0x41}, GlyphCase{25, 16, 0xAF},
                                           GlyphCase{25, 16, 0xB0}, GlyphCase{25, 16, 0xC4},
                                           GlyphCase{25, 16, 0xDB}, GlyphCase{25, 16, 0xDE},
                                           GlyphCase{25, 16, 0xDF}, GlyphCase{25, 16, 0xE0},
                                           GlyphCase{28, 14, 0xB3}, GlyphCase{28, 14, 0xE0},
                                           GlyphCase{50, 8, 0xDB}, GlyphCase{50, 8, 0x41},
                                           GlyphCase{50, 8, 0xFF}));

// Glyphs outside B0h-DFh whose last font row is not blank, in each font: they must still get
// blank rows below, which a glyph with a blank last row could not show.
INSTANTIATE_TEST_SUITE_P(InkOnTheLastRow, GlyphExtension,
                         ::testing::Values(GlyphCase{25, 16, 0x08}, GlyphCase{25, 16, 0x0A},
                                           GlyphCase{25, 16, 0xF4}, GlyphCase{28, 14, 0x5F},
                                           GlyphCase{28, 14, 0x67}, GlyphCase{28, 14, 0xAC},
                                           GlyphCase{50, 8, 0x5F}, GlyphCase{50, 8, 0xAB},
                                           GlyphCase{50, 8, 0xE6}));

TEST(GraphicsProbe, FullBlockFillsTheWholeCellAndLettersGetBlankRows) {
  GraphicsSession s(vga_with_rows(25));
  s.start("");
  const GraphicsTables& tables = s.state().graphics.tables;
  for (int j = 0; j < 19; ++j)
    EXPECT_EQ(tables.glyph_store[tables.glyph_offset[0xDB] + j], 0xFF) << j;
  for (int j = 16; j < 19; ++j)
    EXPECT_EQ(tables.glyph_store[tables.glyph_offset[0x41] + j], 0x00) << j;
}

struct NoGraphicsCase {
  const char* name;
  pc::MachineConfig config;
};

pc::MachineConfig with_font_rows(int text_rows, std::uint8_t font_rows) {
  pc::MachineConfig config = vga_with_rows(text_rows);
  config.font_info_rows = font_rows;
  return config;
}

class ProbeFindsNone : public ::testing::TestWithParam<NoGraphicsCase> {};

// No table entry matches, the display is no VGA, or the rows field would give cells that do not
// hold the font: nothing is written, and the images are sized for text alone.
TEST_P(ProbeFindsNone, WritesNoGraphicsField) {
  GraphicsSession s(GetParam().config);
  s.start("");
  for (auto field :
       {ScreenInfo::kGraphicsKind, ScreenInfo::kPixelWidth, ScreenInfo::kPixelHeight,
        ScreenInfo::kCellWidth, ScreenInfo::kCellHeight, ScreenInfo::kMetricX, ScreenInfo::kMetricY,
        ScreenInfo::kGfxCellWidth, ScreenInfo::kGfxCellHeight, ScreenInfo::kPlanes}) {
    EXPECT_EQ(s.info_word(field), 0) << "field at " << field;
  }
  EXPECT_FALSE(s.state().graphics.tables.built());
  EXPECT_EQ(s.state().graphics.tables.font_reload, 0);
  EXPECT_EQ(s.state().display.gfx_rows, 0);
  EXPECT_EQ(s.state().attrs.graphics_limits, 0xFF00);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, ProbeFindsNone,
    ::testing::Values(NoGraphicsCase{"vga43rows", vga_with_rows(43)},
                      NoGraphicsCase{"ega", pc::MachineConfig::profile(pc::Adapter::kEgaColour)},
                      NoGraphicsCase{"mcga", pc::MachineConfig::profile(pc::Adapter::kMcgaColour)},
                      NoGraphicsCase{"cellsTooShortForTheFont", with_font_rows(50, 25)},
                      NoGraphicsCase{"cellsTooShortFor43Rows", with_font_rows(43, 25)}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The BIOS row count picks the font; the rows field the cell height. Cells taller than the font
// but inside the glyph store are built, extended like the table's own fonts.
TEST(GraphicsProbe, BiosRowCountPicksTheFontAndRowsFieldTheCellHeight) {
  GraphicsSession s(with_font_rows(25, 50));
  s.start("");
  const GraphicsTables& tables = s.state().graphics.tables;
  EXPECT_EQ(s.info_word(ScreenInfo::kGraphicsKind), 4);
  EXPECT_EQ(tables.cell_lines, 19);
  EXPECT_EQ(tables.font_reload, 0x12);
  const auto expected = testing::expected_glyph(8, 19, 0xB3);
  EXPECT_EQ(std::vector<std::uint8_t>(&tables.glyph_store[tables.glyph_offset[0xB3]],
                                      &tables.glyph_store[tables.glyph_offset[0xB3]] + 19),
            expected);
}

// A rows field of 0 is not divided by: the probe writes nothing.
TEST(GraphicsProbe, RowsFieldOfZeroFindsNoGraphics) {
  GraphicsSession s(vga_with_rows(25));
  driver::DriverState& state = s.state();
  state.info.set(ScreenInfo::kType, 55);
  state.info.set(ScreenInfo::kRows, 0);
  EXPECT_EQ(graphics_probe(state), 0xFF00);
  EXPECT_FALSE(state.graphics.tables.built());
  EXPECT_EQ(s.info_word(ScreenInfo::kPixelWidth), 0);
}

// The 8x8 font with a rows field of 60 gives cells of 8 lines: every one of the 60 rows gets
// its row start, the last at line 472.
TEST(GraphicsProbe, EightLineCellsGetARowStartForEachOfTheirSixtyRows) {
  GraphicsSession s(vga_with_rows(50));
  driver::DriverState& state = s.state();
  state.info.set(ScreenInfo::kType, 55);
  state.info.set(ScreenInfo::kColumns, 80);
  state.info.set(ScreenInfo::kRows, 60);
  EXPECT_EQ(graphics_probe(state), 0xFF00);
  const GraphicsTables& tables = state.graphics.tables;
  ASSERT_EQ(tables.cell_lines, 8);
  ASSERT_EQ(tables.row_starts, 60);
  for (std::uint16_t r = 0; r < 60; ++r)
    EXPECT_EQ(tables.row_line[r], r * 8) << "row " << r;
  EXPECT_EQ(s.info_word(ScreenInfo::kGfxCellHeight), 8);
}

TEST(GraphicsProbe, TextModeWiderThan80ColumnsHasNoGraphicsButTheFields) {
  pc::MachineConfig config = vga_with_rows(25);
  config.text_columns = 132;
  GraphicsSession s(config);
  s.start("");
  EXPECT_EQ(s.info_word(ScreenInfo::kGraphicsKind), 0);
  EXPECT_EQ(s.info_word(ScreenInfo::kPixelWidth), 640);
  EXPECT_EQ(s.info_word(ScreenInfo::kGfxCellHeight), 19);
  EXPECT_TRUE(s.state().graphics.tables.built());
  EXPECT_EQ(s.state().display.max_cols, 132);
}

}  // namespace
}  // namespace pcscreen::graphics
