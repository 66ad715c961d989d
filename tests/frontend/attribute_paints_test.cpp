// SPDX-License-Identifier: MIT
#include "frontend/render/paint/attribute_paints.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/render/paint/text_painter.hpp"

namespace pcscreen::frontend {
namespace {

// Checks that the paints kept for the 256 attributes agree with resolve_cell, which works out a
// single cell's look from a frame. AttributePaints::update reports whether it had to work the
// paints out again; one input is changed at a time, and update has to answer true once, then false
// while the frame stays the same. The last test fills a text screen from the paints and compares
// it cell by cell, again with resolve_cell. colour_frame supplies the frame they start from.
TextFrame colour_frame() {
  TextFrame frame;
  for (int i = 0; i < 16; ++i) {
    // The sixteen colours all differ, so a paint taken from the wrong one is noticed: colour 5 is
    // {80, 250, 7}, colour 15 is {240, 240, 7}.
    frame.colours[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(16 * i),
                                                  static_cast<std::uint8_t>(255 - i), 7};
  }
  frame.mono_normal = {0, 170, 0};
  frame.mono_intense = {85, 255, 85};
  frame.underline_line = 13;
  return frame;
}

// Every attribute's paints are those the frame's colours give it.
void expect_paints_of(const AttributePaints& paints, const TextFrame& frame) {
  for (unsigned a = 0; a < 256; ++a) {
    const auto attribute = static_cast<std::uint8_t>(a);
    // The attribute is the high byte of a cell's word: attribute 1Fh is resolved from 0x1F00, with
    // character code 0.
    const ScreenCell look = resolve_cell(frame, static_cast<std::uint16_t>(a << 8));
    ASSERT_EQ(paints.look(attribute), look) << "attribute " << a;
    const CellColours colours(look.foreground, look.background);
    ASSERT_EQ(paints.colours(attribute).background, colours.background) << "attribute " << a;
    ASSERT_EQ(paints.colours(attribute).difference, colours.difference) << "attribute " << a;
    // A value of -1 stands for no line. With the frame's underline_line at -1, every attribute has
    // to give -1, underlined or not.
    ASSERT_EQ(paints.underline(attribute), look.underline ? frame.underline_line : -1);
  }
}

struct ColourChange {
  std::string name;
  // A change has to alter the frame whichever style it is in; toggling the style, not setting it,
  // does so in both passes of the test.
  std::function<void(TextFrame&)> change;
};

void PrintTo(const ColourChange& c, std::ostream* os) {
  *os << c.name;
}

class AttributePaintsKept : public testing::TestWithParam<ColourChange> {};

// The paints are kept while the frame's colours stay, and worked out again when any of what
// they depend on changes, in colour and in monochrome.
TEST_P(AttributePaintsKept, UntilTheColoursChange) {
  for (const AttributeStyle style : {AttributeStyle::kColour, AttributeStyle::kMonochrome}) {
    TextFrame frame = colour_frame();
    frame.style = style;
    AttributePaints paints;
    EXPECT_TRUE(paints.update(frame));
    expect_paints_of(paints, frame);
    // Cells, cursor and font are not colours.
    frame.cells.assign(2000, 0x1F41);
    frame.cursor.visible = true;
    EXPECT_FALSE(paints.update(frame));
    GetParam().change(frame);
    // True is expected in both styles, even for colours the current style may not show: a new
    // monochrome colour counts in the colour style too.
    EXPECT_TRUE(paints.update(frame));
    expect_paints_of(paints, frame);
    EXPECT_FALSE(paints.update(frame));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AttributePaintsKept,
    testing::Values(ColourChange{"one of the sixteen colours",
                                 [](TextFrame& f) {
                                   f.colours[7] = {1, 2, 3};
                                 }},
                    ColourChange{"the background colour",
                                 [](TextFrame& f) {
                                   f.colours[0] = {9, 9, 9};
                                 }},
                    ColourChange{"blink", [](TextFrame& f) { f.blink_enabled = !f.blink_enabled; }},
                    ColourChange{"the monochrome normal colour",
                                 [](TextFrame& f) {
                                   f.mono_normal = {1, 1, 1};
                                 }},
                    ColourChange{"the monochrome intense colour",
                                 [](TextFrame& f) {
                                   f.mono_intense = {2, 2, 2};
                                 }},
                    ColourChange{"the underline's line",
                                 [](TextFrame& f) { f.underline_line = 7; }},
                    ColourChange{"no underline", [](TextFrame& f) { f.underline_line = -1; }},
                    ColourChange{"the style", [](TextFrame& f) {
                                   f.style = f.style == AttributeStyle::kColour
                                                 ? AttributeStyle::kMonochrome
                                                 : AttributeStyle::kColour;
                                 }}));

// The text screen filled from the kept paints holds, cell for cell, what each cell's own
// attribute resolves to, with blanks past the cells read; rows outside those asked for are
// left as they were.
TEST(TextScreenFromPaints, HoldsEachCellsResolvedLook) {
  for (const AttributeStyle style : {AttributeStyle::kColour, AttributeStyle::kMonochrome}) {
    TextFrame frame = colour_frame();
    frame.style = style;
    frame.columns = 80;
    frame.rows = 4;
    // That is 257 cells: rows 0 to 2 in full and columns 0 to 16 of row 3. The odd factor gives
    // each a different word, such as 0x09D3 for cell 1.
    for (unsigned i = 0; i < 80 * 3 + 17; ++i)  // the last row's cells past 17 were not read
      frame.cells.push_back(static_cast<std::uint16_t>((i * 0x9D3u) & 0xFFFF));
    const AttributePaints paints(frame);
    TextScreen screen(80, 4);
    ScreenCell marked;
    marked.code = 0x99;
    for (int column = 0; column < 80; ++column)
      screen.at(column, 0) = marked;
    // Rows 1 to 3 are filled, the end row 4 being left out, so row 0 has to keep the marked cells.
    fill_text_rows(frame, paints, 1, 4, screen);
    for (int row = 0; row < 4; ++row) {
      for (int column = 0; column < 80; ++column) {
        const std::size_t index = static_cast<std::size_t>(row * 80 + column);
        // Row 3, column 17 has index 257, the first past the cells, and is expected as a space in
        // attribute 07h.
        const std::uint16_t value = index < frame.cells.size() ? frame.cells[index] : 0x0720;
        const ScreenCell expected = row == 0 ? marked : resolve_cell(frame, value);
        ASSERT_EQ(screen.at(column, row), expected) << "row " << row << " column " << column;
      }
    }
  }
}

}  // namespace
}  // namespace pcscreen::frontend
