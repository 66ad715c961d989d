// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_colours.hpp"

#include <gtest/gtest.h>

#include <string>

namespace pcscreen::frontend::terminal {
namespace {

// Checks the path from an RGB colour to the bytes that select it: the nearest palette entry, the
// packed terminal colour for a depth, and the SGR parameters written for that colour. Two tables
// drive the parameterised tests, and the plain tests at the end pin the packing and the palette
// itself. The nearest-colour rows rest on the palette layout that the last test fixes, so a change
// to palette_rgb can shift their expected indices too.
struct NearestCase {
  Rgb colour;
  int of_16;
  int of_256;
};

// The int conversions make the channels print as numbers, since a byte-sized one would stream as a
// character.
void PrintTo(const NearestCase& c, std::ostream* os) {
  *os << "rgb " << int{c.colour.r} << "," << int{c.colour.g} << "," << int{c.colour.b};
}

class NearestColour : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestColour, PicksTheClosestPaletteEntry) {
  const NearestCase& c = GetParam();
  EXPECT_EQ(nearest_16(c.colour), c.of_16);
  EXPECT_EQ(nearest_256(c.colour), c.of_256);
}

// Black and white are also cube entries 16 and 231, yet 0 and 15 are expected: on a tie the lower
// index wins. The cube point 87 AF D7 has steps 2, 3 and 4, so its index is 16 + 36*2 + 6*3 + 4 =
// 110. Grey C0 is 192, which is 4 from entry 250 (188) and 6 from entry 251 (198).
INSTANTIATE_TEST_SUITE_P(
    Table, NearestColour,
    testing::Values(
        // The PC's own sixteen land on the first sixteen entries, brown on ANSI yellow.
        NearestCase{{0x00, 0x00, 0x00}, 0, 0}, NearestCase{{0xAA, 0x00, 0x00}, 1, 1},
        NearestCase{{0xAA, 0x55, 0x00}, 3, 3}, NearestCase{{0x00, 0x00, 0xAA}, 4, 4},
        NearestCase{{0xAA, 0xAA, 0xAA}, 7, 7}, NearestCase{{0x55, 0x55, 0x55}, 8, 8},
        NearestCase{{0xFF, 0x55, 0x55}, 9, 9}, NearestCase{{0xFF, 0xFF, 0xFF}, 15, 15},
        // Pure primaries are cube corners, which the sixteen only approach.
        NearestCase{{0xFF, 0x00, 0x00}, 1, 196}, NearestCase{{0x00, 0x00, 0xFF}, 4, 21},
        // A cube point and grey ramp points exactly.
        NearestCase{{0x87, 0xAF, 0xD7}, 7, 110}, NearestCase{{0x80, 0x80, 0x80}, 7, 244},
        NearestCase{{0xEE, 0xEE, 0xEE}, 15, 255}, NearestCase{{0x30, 0x30, 0x30}, 8, 236},
        // A DAC colour between entries.
        NearestCase{{0xC0, 0xC0, 0xC0}, 7, 250}, NearestCase{{0x10, 0x20, 0x90}, 4, 18}));

struct ParameterCase {
  // How this is read depends on the depth: 0xRRGGBB at true colour, otherwise a palette index.
  // kDefaultColour is valid at either.
  TermColour colour;
  bool background;
  ColourDepth depth;
  const char* expected;
};

class ColourParameters : public testing::TestWithParam<ParameterCase> {};

TEST_P(ColourParameters, AreTheShortestSgrForTheDepth) {
  const ParameterCase& c = GetParam();
  std::string out;
  append_colour_parameters(out, c.colour, c.background, c.depth);
  EXPECT_EQ(out, c.expected);
}

// Entries 0 to 7 add to 30 or 40, and 8 to 15 add their last three bits to 90 or 100, so 15 as a
// background is 100 + 7 = 107. Only from 16 on is the longer 38;5 or 48;5 form needed. With eight
// colours a bright background loses its brightness: 12 becomes 40 + 4 = 44. True-colour black
// stays distinct from the default, 39.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourParameters,
    testing::Values(ParameterCase{1, false, ColourDepth::k256, "31"},
                    ParameterCase{0, true, ColourDepth::k16, "40"},
                    ParameterCase{9, false, ColourDepth::k16, "91"},
                    ParameterCase{15, true, ColourDepth::k256, "107"},
                    ParameterCase{196, false, ColourDepth::k256, "38;5;196"},
                    ParameterCase{16, true, ColourDepth::k256, "48;5;16"},
                    ParameterCase{0xAA5500, true, ColourDepth::kTrueColour, "48;2;170;85;0"},
                    ParameterCase{0x000000, false, ColourDepth::kTrueColour, "38;2;0;0;0"},
                    ParameterCase{kDefaultColour, false, ColourDepth::kTrueColour, "39"},
                    ParameterCase{kDefaultColour, true, ColourDepth::k16, "49"},
                    // Eight colours: bright as bold, bold off with every other foreground.
                    ParameterCase{9, false, ColourDepth::k8, "1;31"},
                    ParameterCase{15, false, ColourDepth::k8, "1;37"},
                    ParameterCase{1, false, ColourDepth::k8, "22;31"},
                    ParameterCase{8, false, ColourDepth::k8, "1;30"},
                    ParameterCase{12, true, ColourDepth::k8, "44"},
                    ParameterCase{3, true, ColourDepth::k8, "43"},
                    ParameterCase{kDefaultColour, false, ColourDepth::k8, "22;39"},
                    ParameterCase{kDefaultColour, true, ColourDepth::k8, "49"}));

TEST(TermColour, KeepsEveryBitAtTwentyFourBits) {
  EXPECT_EQ(term_colour({0x12, 0x34, 0x56}, ColourDepth::kTrueColour), 0x123456u);
  // Below true colour the value is a palette index, not packed channels.
  EXPECT_EQ(term_colour({0x12, 0x34, 0x56}, ColourDepth::k256),
            static_cast<TermColour>(nearest_256({0x12, 0x34, 0x56})));
  EXPECT_EQ(term_colour({0xFF, 0x00, 0x00}, ColourDepth::k16), 1u);
}

TEST(PaletteRgb, IsTheCubeAndGreyRampAboveTheSixteen) {
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ(palette_rgb(16), (Rgb{0, 0, 0}));
  EXPECT_EQ(palette_rgb(17), (Rgb{0, 0, 0x5F}));
  EXPECT_EQ(palette_rgb(231), (Rgb{0xFF, 0xFF, 0xFF}));
  // The grey ramp climbs by 10 from 8, so entry 255 is 8 + 10 * 23 = 238.
  EXPECT_EQ(palette_rgb(232), (Rgb{8, 8, 8}));
  EXPECT_EQ(palette_rgb(255), (Rgb{238, 238, 238}));
  EXPECT_EQ(palette_rgb(6), (Rgb{0x00, 0xAA, 0xAA}));
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
