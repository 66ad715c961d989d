// SPDX-License-Identifier: MIT
#include "frontend/render/paint/text_painter.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pcscreen::frontend {
namespace {

constexpr int kGlyphHeight = 4;

// A font where every glyph but the blank space has the same four lines: the leftmost dot, the
// eighth dot, all eight, none. Only the ninth column then tells the line characters from the
// others.
std::vector<std::uint8_t> striped_font() {
  // The vector starts zeroed, so skipping the space below leaves its glyph blank. Glyphs lie one
  // after another, kGlyphHeight bytes each, and the top bit of a byte is the leftmost dot.
  std::vector<std::uint8_t> font(256 * kGlyphHeight);
  for (std::size_t code = 0; code < 256; ++code) {
    if (code == ' ') continue;
    font[code * kGlyphHeight + 0] = 0x80;
    font[code * kGlyphHeight + 1] = 0x01;
    font[code * kGlyphHeight + 2] = 0xFF;
    font[code * kGlyphHeight + 3] = 0x00;
  }
  return font;
}

// Sixteen colours that differ from one another and from the border.
Rgb colour(int index) {
  // Indexes run from 0 to 15, so the largest component is 215 and the casts lose nothing. Index
  // 14, for example, is {24, 114, 214}.
  return {static_cast<std::uint8_t>(10 + index), static_cast<std::uint8_t>(100 + index),
          static_cast<std::uint8_t>(200 + index)};
}
constexpr Rgb kBorder{1, 2, 3};
constexpr Rgb kNormal{0, 170, 0};
constexpr Rgb kIntense{85, 255, 85};
constexpr Rgb kOff{0, 0, 0};

// The fixture holds a small valid frame, one row of two nine-dot cells, which a test alters before
// it paints. Sizes depend on one another: a test that changes the cell width, dot width or line
// repeat must also set the picture's width and heights to match. The parameterised suites below
// derive from it to reuse the frame.
class TextPainter : public testing::Test {
 protected:
  TextPainter() : font_(striped_font()) {
    frame_.columns = 2;
    frame_.rows = 1;
    frame_.cell_width = 9;
    frame_.cell_height = kGlyphHeight;
    frame_.width = 18;
    frame_.height = kGlyphHeight;
    frame_.display_height = kGlyphHeight;
    frame_.font = font_;
    frame_.glyph_height = kGlyphHeight;
    frame_.border = kBorder;
    frame_.mono_normal = kNormal;
    frame_.mono_intense = kIntense;
    for (int i = 0; i < 16; ++i)
      frame_.colours[static_cast<std::size_t>(i)] = colour(i);
    // A cell word has the character in its low byte and the attribute in its high byte: 1E41h is
    // an A in colour 14 on colour 1.
    frame_.cells = {0x1E41, 0x1E41};
  }

  // The column indexes the cells directly and unchecked, so it must lie within the cells the frame
  // holds at that moment. The operands widen to int, and the cast takes the result back to 16
  // bits: code 41h with attribute 2Fh gives 2F41h.
  void set_cell(int column, std::uint8_t code, std::uint8_t attribute) {
    frame_.cells[static_cast<std::size_t>(column)] =
        static_cast<std::uint16_t>(code | (attribute << 8));
  }
  // Paints the frame as it stands at the call, so a test can change a field and paint again to
  // compare. The cursor argument only permits a cursor; one appears if the frame's own cursor is
  // visible too.
  RgbImage paint(bool cursor = true) {
    RenderOptions options;
    options.cursor = cursor;
    return paint_text(frame_, options);
  }

  std::vector<std::uint8_t> font_;
  TextFrame frame_;
};

TEST_F(TextPainter, DrawsGlyphDotsInTheForegroundAndTheRestInTheBackground) {
  set_cell(0, 'A', 0x1E);
  const RgbImage image = paint();
  ASSERT_EQ(image.width(), 18);
  ASSERT_EQ(image.height(), kGlyphHeight);
  EXPECT_EQ(image.at(0, 0), colour(14));  // line 0: the leftmost dot
  EXPECT_EQ(image.at(1, 0), colour(1));
  EXPECT_EQ(image.at(7, 1), colour(14));  // line 1: the eighth dot
  EXPECT_EQ(image.at(6, 1), colour(1));
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(image.at(x, 2), colour(14)) << x;
  // The font's last line is blank, so all nine columns, the ninth included, must show the
  // background.
  for (int x = 0; x < 9; ++x)
    EXPECT_EQ(image.at(x, 3), colour(1)) << x;
}

struct NinthColumnCase {
  std::uint8_t code;
  bool line_graphics;
  bool ninth_lit;
};

void PrintTo(const NinthColumnCase& c, std::ostream* os) {
  *os << "code " << int{c.code} << (c.line_graphics ? " with" : " without") << " line graphics";
}

class NinthColumn : public TextPainter, public testing::WithParamInterface<NinthColumnCase> {};

// The cases sit on both sides of the range C0h to DFh: BFh and E0h must keep a dark ninth column.
// C4h appears again with line graphics off, where being in the range is not enough.
TEST_P(NinthColumn, RepeatsTheEighthOnlyForTheLineCharacters) {
  const NinthColumnCase c = GetParam();
  frame_.line_graphics = c.line_graphics;
  set_cell(0, c.code, 0x1E);
  const RgbImage image = paint();
  EXPECT_EQ(image.at(8, 1), c.ninth_lit ? colour(14) : colour(1));  // eighth dot lit
  EXPECT_EQ(image.at(8, 0), colour(1));                             // eighth dot dark
  EXPECT_EQ(image.at(9, 0), colour(14)) << "the next cell starts at dot 9";
}

INSTANTIATE_TEST_SUITE_P(
    Codes, NinthColumn,
    testing::Values(NinthColumnCase{0xBF, true, false}, NinthColumnCase{0xC0, true, true},
                    NinthColumnCase{0xC4, true, true}, NinthColumnCase{0xDF, true, true},
                    NinthColumnCase{0xE0, true, false}, NinthColumnCase{'A', true, false},
                    NinthColumnCase{0xC4, false, false}));

TEST_F(TextPainter, EightDotCellsHaveNoNinthColumn) {
  frame_.cell_width = 8;
  frame_.width = 16;
  set_cell(0, 0xC4, 0x1E);
  set_cell(1, 'A', 0x2F);
  const RgbImage image = paint();
  EXPECT_EQ(image.width(), 16);
  EXPECT_EQ(image.at(8, 0), colour(15)) << "the second cell starts at dot 8";
}

// Foreground and background are palette indexes, turned into Rgb values by colour() when compared.
struct ColourCase {
  std::uint8_t attribute;
  bool blink_enabled;
  int foreground;
  int background;
  bool blink;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
  *os << "attribute " << int{c.attribute} << (c.blink_enabled ? " blink on" : " blink off");
}

class ColourAttribute : public TextPainter, public testing::WithParamInterface<ColourCase> {};

TEST_P(ColourAttribute, TakesBit7AsBlinkOrBrightBackground) {
  const ColourCase c = GetParam();
  frame_.blink_enabled = c.blink_enabled;
  // The shift binds tighter than the or, so attribute 9Eh makes the word 9E78h.
  const ScreenCell cell = resolve_cell(frame_, static_cast<std::uint16_t>('x' | c.attribute << 8));
  EXPECT_EQ(cell.code, 'x');
  EXPECT_EQ(cell.foreground, colour(c.foreground));
  EXPECT_EQ(cell.background, colour(c.background));
  EXPECT_EQ(cell.blink, c.blink);
}

// Attribute 9Eh shows both readings of bit 7. With blink enabled the background is 1 and the cell
// blinks; with it disabled the bit joins the background, which becomes 9, and nothing blinks.
INSTANTIATE_TEST_SUITE_P(
    Attributes, ColourAttribute,
    testing::Values(ColourCase{0x1E, true, 14, 1, false}, ColourCase{0x9E, true, 14, 1, true},
                    ColourCase{0x9E, false, 14, 9, false}, ColourCase{0xF0, false, 0, 15, false},
                    ColourCase{0xF0, true, 0, 7, true}, ColourCase{0x07, true, 7, 0, false}));

struct MonoCase {
  std::uint8_t attribute;
  bool blink_enabled;
  Rgb foreground;
  Rgb background;
  bool underline;
  bool blink;
};

void PrintTo(const MonoCase& c, std::ostream* os) {
  *os << "attribute " << int{c.attribute} << (c.blink_enabled ? " blink on" : " blink off");
}

class MonochromeAttribute : public TextPainter, public testing::WithParamInterface<MonoCase> {};

TEST_P(MonochromeAttribute, DecodesAsTheMonochromeAdapterDoes) {
  const MonoCase c = GetParam();
  frame_.style = AttributeStyle::kMonochrome;
  frame_.underline_line = 3;
  frame_.blink_enabled = c.blink_enabled;
  const ScreenCell cell = resolve_cell(frame_, static_cast<std::uint16_t>('m' | c.attribute << 8));
  EXPECT_EQ(cell.foreground, c.foreground);
  EXPECT_EQ(cell.background, c.background);
  EXPECT_EQ(cell.underline, c.underline);
  EXPECT_EQ(cell.blink, c.blink);
}

// Underline goes with a low digit of 1 or 9 here. Reverse video ignores the intensity bit: 78h
// looks like 70h. With blink disabled, bit 7 brightens the background of F0h, yet 80h still shows
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Attributes, MonochromeAttribute,
    testing::Values(MonoCase{0x00, true, kOff, kOff, false, false},     // non-display
                    MonoCase{0x08, true, kOff, kOff, false, false},     // non-display
                    MonoCase{0x80, false, kOff, kOff, false, false},    // non-display
                    MonoCase{0x07, true, kNormal, kOff, false, false},  // normal
                    MonoCase{0x0F, true, kIntense, kOff, false, false},
                    MonoCase{0x01, true, kNormal, kOff, true, false},  // underline
                    MonoCase{0x09, true, kIntense, kOff, true, false},
                    MonoCase{0x70, true, kOff, kNormal, false, false},  // reverse
                    MonoCase{0x78, true, kOff, kNormal, false, false},
                    MonoCase{0xF0, true, kOff, kNormal, false, true},  // blinking reverse
                    MonoCase{0xF0, false, kOff, kIntense, false, false},
                    MonoCase{0x87, true, kNormal, kOff, false, true}));

TEST_F(TextPainter, UnderlinesTheMarkedAttributesOnTheirLine) {
  frame_.underline_line = 3;
  set_cell(0, 'A', 0x01);
  set_cell(1, 'A', 0x11);  // background 001: not underlined
  const RgbImage image = paint();
  for (int x = 0; x < 9; ++x)
    EXPECT_EQ(image.at(x, 3), colour(1)) << x;
  for (int x = 9; x < 18; ++x)
    EXPECT_EQ(image.at(x, 3), colour(1)) << "background " << x;
  EXPECT_EQ(image.at(1, 3), colour(1));
  EXPECT_EQ(image.at(1, 0), colour(0)) << "only the underline line changes";

  frame_.underline_line = -1;
  EXPECT_EQ(paint().at(4, 3), colour(0)) << "no underline line, no underline";
}

TEST_F(TextPainter, MonochromeUnderlineSpansAllNineDots) {
  frame_.style = AttributeStyle::kMonochrome;
  frame_.underline_line = 3;
  set_cell(0, 'A', 0x09);
  const RgbImage image = paint();
  // The loop includes dot 8: an underline fills the ninth column too, although A is not a line
  // character and its glyph dots would stop at the eighth.
  for (int x = 0; x < 9; ++x)
    EXPECT_EQ(image.at(x, 3), kIntense) << x;
}

TEST_F(TextPainter, CursorCoversItsLinesInTheForegroundColour) {
  // A space has no dots of its own, so whatever is lit in this cell is the cursor.
  set_cell(1, ' ', 0x1E);
  // The values are visible, column, row, first line, last line and wraps; both lines are included
  // in the cursor.
  frame_.cursor = {true, 1, 0, 1, 2, false};
  const RgbImage image = paint();
  for (int x = 9; x < 18; ++x) {
    EXPECT_EQ(image.at(x, 0), colour(1)) << x;
    EXPECT_EQ(image.at(x, 1), colour(14)) << x;
    EXPECT_EQ(image.at(x, 2), colour(14)) << x;
    EXPECT_EQ(image.at(x, 3), colour(1)) << x;
  }
  EXPECT_EQ(image.at(1, 1), colour(1)) << "the other cell has no cursor";
  EXPECT_EQ(paint(false).at(10, 1), colour(1)) << "left out when asked";
}

TEST_F(TextPainter, CursorStartingBelowItsEndWrapsOnlyWhereTheAdapterWraps) {
  set_cell(0, ' ', 0x1E);
  frame_.cursor = {true, 0, 0, 3, 0, true};
  RgbImage image = paint();
  EXPECT_EQ(image.at(4, 0), colour(14));
  EXPECT_EQ(image.at(4, 1), colour(1));
  EXPECT_EQ(image.at(4, 2), colour(1));
  EXPECT_EQ(image.at(4, 3), colour(14));

  frame_.cursor.wraps = false;
  image = paint();
  for (int y = 0; y < 4; ++y)
    EXPECT_EQ(image.at(4, y), colour(1)) << y;
}

TEST_F(TextPainter, AnInvisibleCursorIsNotDrawn) {
  set_cell(0, ' ', 0x1E);
  frame_.cursor = {false, 0, 0, 0, 3, false};
  EXPECT_EQ(paint().at(4, 1), colour(1));
}

TEST_F(TextPainter, ShowsThePartOfARowThatFitsAndBorderBelowTheDisplayArea) {
  frame_.height = 10;
  frame_.display_height = 6;  // one row and two lines of the next
  frame_.cells = {0x1E41, 0x1E41, 0x2F41, 0x2F41};
  const RgbImage image = paint();
  EXPECT_EQ(image.at(0, 4), colour(15)) << "line 0 of the second row";
  EXPECT_EQ(image.at(0, 5), colour(2)) << "line 1 of the second row";
  for (int y = 6; y < 10; ++y)
    EXPECT_EQ(image.at(0, y), kBorder) << y;
}

TEST_F(TextPainter, WidensDotsAndRepeatsLines) {
  frame_.dot_width = 2;
  frame_.line_repeat = 2;
  frame_.width = 36;
  frame_.height = 8;
  frame_.display_height = 8;
  set_cell(0, 'A', 0x1E);
  const RgbImage image = paint();
  EXPECT_EQ(image.at(0, 0), colour(14));
  EXPECT_EQ(image.at(1, 1), colour(14)) << "dot 0 of line 0 fills two by two pixels";
  EXPECT_EQ(image.at(2, 0), colour(1));
  EXPECT_EQ(image.at(14, 2), colour(14)) << "dot 7 of line 1";
  EXPECT_EQ(image.at(15, 3), colour(14));
}

struct DoubleScanCase {
  int display_lines;  // of the double-scanned picture's 2 x 2 x kGlyphHeight lines
  int width;          // pixels: 18 for both cells whole, less when the second is cut
  bool cursor;        // on the second row's first cell, lines 1-2
};

void PrintTo(const DoubleScanCase& c, std::ostream* os) {
  *os << c.display_lines << " lines shown, " << c.width << " wide" << (c.cursor ? ", cursor" : "");
}

class DoubleScan : public TextPainter, public testing::WithParamInterface<DoubleScanCase> {};

// Each scan line of a double-scanned picture is the line above it painted again: the same as
// the single-scanned picture's line, wherever the display area, the picture's width and the
// cursor end.
TEST_P(DoubleScan, RepeatsEachLineOfTheSingleScan) {
  const DoubleScanCase& c = GetParam();
  frame_.rows = 2;
  // The first row ends in a line character and the second begins with a space, so the picture has
  // a lit ninth column and a cell where only the cursor can light dots.
  frame_.cells = {0x1E41, 0x2FC4, 0x4B20, 0x1E41};  // C4h is a line character
  frame_.line_graphics = true;
  frame_.width = c.width;
  if (c.cursor) frame_.cursor = {true, 0, 1, 1, 2, false};
  frame_.height = 2 * kGlyphHeight;
  frame_.display_height = 2 * kGlyphHeight;
  // The reference must be painted before the lines are doubled, because both pictures come from
  // the same frame.
  const RgbImage single = paint();
  frame_.line_repeat = 2;
  frame_.height = 4 * kGlyphHeight;
  frame_.display_height = c.display_lines;
  const RgbImage doubled = paint();
  for (int y = 0; y < doubled.height(); ++y) {
    for (int x = 0; x < c.width; ++x) {
      const Rgb expected = y < c.display_lines ? single.at(x, y / 2) : kBorder;
      ASSERT_EQ(doubled.at(x, y), expected) << "x " << x << " y " << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Pictures, DoubleScan,
                         testing::Values(DoubleScanCase{16, 18, false},
                                         DoubleScanCase{16, 18, true}, DoubleScanCase{15, 18, true},
                                         DoubleScanCase{11, 18, false},
                                         DoubleScanCase{16, 14, true},
                                         DoubleScanCase{9, 14, false}));

TEST_F(TextPainter, TextScreenHoldsTheResolvedCellsOfTheWholeRows) {
  // With blink disabled, attribute 9Fh gives background 9 instead of a blinking background 1, so
  // the text screen must apply the same attribute rules as resolve_cell.
  frame_.cells = {0x1E48, 0x9F69};
  frame_.blink_enabled = false;
  const TextScreen screen = text_screen_of(frame_);
  ASSERT_EQ(screen.columns(), 2);
  ASSERT_EQ(screen.rows(), 1);
  EXPECT_EQ(screen.at(0, 0).code, 'H');
  EXPECT_EQ(screen.at(1, 0).code, 'i');
  EXPECT_EQ(screen.at(1, 0).background, colour(9));
}

}  // namespace
}  // namespace pcscreen::frontend
