// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "graphics/graphics_mode.hpp"
#include "graphics_session.hpp"
#include "screen/presentation.hpp"

// ScreenInfo is the host's to write. Whatever columns value a host stored there, entering
// graphics selects the graphics geometry, draws every cell where the image has it, and leaving
// gives back the text geometry.
namespace pcscreen::graphics {
namespace {

using display::ScreenInfo;
using testing::GraphicsSession;

class EnterWithHostColumns : public ::testing::TestWithParam<std::uint16_t> {};

TEST_P(EnterWithHostColumns, TheGraphicsGeometryReplacesIt) {
  GraphicsSession s;
  s.start("");
  ASSERT_EQ(s.info_word(ScreenInfo::kGraphicsKind), 4);
  ASSERT_EQ(s.client.write_text(5, 2, "Hi", 0x1E00), 0);
  ASSERT_EQ(s.client.write_text(79, 24, "Z", 0x4F00), 0);
  s.set_info_word(ScreenInfo::kColumns, GetParam());

  ASSERT_EQ(enter_graphics_if_possible(s.state()), 1);
  EXPECT_EQ(s.info_word(ScreenInfo::kColumns), 80);
  EXPECT_EQ(s.info_word(ScreenInfo::kRows), 25);
  ASSERT_EQ(s.client.flush(), 0);
  const int lines = s.state().graphics.tables.cell_lines;
  ASSERT_EQ(lines, 19);
  EXPECT_EQ(s.cell_pixels(5, 2, lines),
            testing::painted(testing::expected_glyph(16, lines, 'H'), 14, 1));
  EXPECT_EQ(s.cell_pixels(6, 2, lines),
            testing::painted(testing::expected_glyph(16, lines, 'i'), 14, 1));
  EXPECT_EQ(s.cell_pixels(79, 24, lines),
            testing::painted(testing::expected_glyph(16, lines, 'Z'), 15, 4));
  // A cell drawn in graphics lands where the image keeps it.
  ASSERT_EQ(s.client.write_text(40, 12, "Q", 0x2F00), 0);
  EXPECT_EQ(s.cell_pixels(40, 12, lines),
            testing::painted(testing::expected_glyph(16, lines, 'Q'), 15, 2));

  ASSERT_EQ(leave_graphics_if_possible(s.state()), 1);
  EXPECT_EQ(s.info_word(ScreenInfo::kColumns), 80);
  EXPECT_EQ(s.info_word(ScreenInfo::kRows), 25);
  EXPECT_EQ(s.machine.text_cell(5, 2), 0x1E48);
  EXPECT_EQ(s.machine.text_cell(40, 12), 0x2F51);
  EXPECT_EQ(s.machine.text_cell(79, 24), 0x4F5A);
}

INSTANTIATE_TEST_SUITE_P(HostValues, EnterWithHostColumns,
                         ::testing::Values(0, 40, 81, 132, 200, 0xFFFF),
                         [](const ::testing::TestParamInfo<std::uint16_t>& p) {
                           return "columns_" + std::to_string(p.param);
                         });

}  // namespace
}  // namespace pcscreen::graphics
