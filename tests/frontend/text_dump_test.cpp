// SPDX-License-Identifier: MIT
#include "frontend/render/output/text_dump.hpp"

#include <gtest/gtest.h>

namespace pcscreen::frontend {
namespace {

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kBrown{0xAA, 0x55, 0x00};

// Builds a screen with one cell per byte and the same two colours throughout. The first row sets
// the column count, so there must be at least one row and no later row may be shorter than the
// first, or the indexing runs past its end.
TextScreen screen_of(const std::vector<std::string>& rows, Rgb foreground, Rgb background) {
  TextScreen screen(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
  for (int r = 0; r < screen.rows(); ++r) {
    for (int c = 0; c < screen.columns(); ++c) {
      ScreenCell& cell = screen.at(c, r);
      // Where char is signed, a byte such as C9h reads as a negative number; the cast brings back
      // the code 0 to 255.
      cell.code =
          static_cast<std::uint8_t>(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
      cell.foreground = foreground;
      cell.background = background;
    }
  }
  return screen;
}

TEST(PlainText, MapsBoxCharactersAndDropsTrailingBlanks) {
  // The second row is split into two literals because a hex escape takes in every hex digit after
  // it, and the A would become part of the number. The third row passes its length, 5, because a
  // plain literal would end at the first NUL. Its NUL cells must be dropped at the line's end just
  // as spaces are.
  const TextScreen screen = screen_of({"\xC9\xCD\xBB  ",
                                       "\xBA"
                                       "A\xBA  ",
                                       std::string("\xC8\xCD\xBC\0\0", 5)},
                                      kGrey, kBlack);
  EXPECT_EQ(plain_text(screen), "╔═╗\n║A║\n╚═╝\n");
}

TEST(PlainText, KeepsBlanksInsideALine) {
  EXPECT_EQ(plain_text(screen_of({"a  b "}, kGrey, kBlack)), "a  b\n");
}

TEST(AnsiText, SixteenColoursUseTheStandardCodesAndChangeOnlyWhereTheStyleChanges) {
  TextScreen screen = screen_of({"ab", "cd"}, kGrey, kBlue);
  screen.at(1, 0).foreground = kYellow;
  screen.at(1, 1).foreground = kBrown;
  screen.at(1, 1).underline = true;
  screen.at(1, 1).blink = true;
  // Each escape opens with 0, which resets the style, so the codes after it state the whole style
  // anew. Each line ends in a reset, and the next line sets its style again: c repeats the 37;44
  // of a. The d cell adds 4 for underline and 5 for blink.
  EXPECT_EQ(ansi_text(screen, ColourDepth::kSixteen),
            "\x1b[0;37;44ma\x1b[0;93;44mb\x1b[0m\n"
            "\x1b[0;37;44mc\x1b[0;4;5;33;44md\x1b[0m\n");
}

TEST(AnsiText, TrueColourGivesTheExactColours) {
  TextScreen screen = screen_of({"x "}, {1, 2, 3}, {250, 128, 0});
  // Unlike in plain text, the trailing blank stays, since its background colour can be seen. Both
  // cells have one style and so share one escape.
  EXPECT_EQ(ansi_text(screen, ColourDepth::kTrueColour),
            "\x1b[0;38;2;1;2;3;48;2;250;128;0mx \x1b[0m\n");
}

TEST(AnsiText, NearbyColoursThatLookTheSameInSixteenShareOneEscape) {
  // The two greys differ as Rgb values but both come out as code 37, so a style change has to be
  // judged by the codes written, not by the exact colours.
  TextScreen screen = screen_of({"ab"}, {0xA0, 0xA8, 0xA0}, kBlack);
  screen.at(1, 0).foreground = kGrey;
  EXPECT_EQ(ansi_text(screen, ColourDepth::kSixteen), "\x1b[0;37;40mab\x1b[0m\n");
}

// The bright half of the palette takes the codes from 90 (foreground) and 100 (background),
// its first colour, dark grey, included.
TEST(AnsiText, SixteenColoursGiveTheBrightCodesFromDarkGreyOn) {
  struct Case {
    Rgb foreground, background;
    const char* codes;
  };
  // Dark grey is index 8, the first bright one, so it gives 90 as foreground and 100 as
  // background; white, index 15, gives 97 and 107.
  constexpr Rgb kDarkGrey{0x55, 0x55, 0x55};
  constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
  for (const Case& c : {Case{kDarkGrey, kBlack, "90;40"}, Case{kGrey, kDarkGrey, "37;100"},
                        Case{kBlack, kWhite, "30;107"}, Case{kWhite, kBlue, "97;44"}}) {
    EXPECT_EQ(ansi_text(screen_of({"x"}, c.foreground, c.background), ColourDepth::kSixteen),
              std::string("\x1b[0;") + c.codes + "mx\x1b[0m\n");
  }
}

TEST(AnsiText, WithoutColourItIsThePlainText) {
  const TextScreen screen = screen_of({"\xDA\xC4\xBF "}, kGrey, kBlue);
  EXPECT_EQ(ansi_text(screen, ColourDepth::kNone), "┌─┐\n");
}

// The index counts in ANSI order, where bit 0 is red and bit 2 is blue, the reverse of the PC's
// attribute bits. So PC blue, 0000AAh, is expected at 4 and PC red, AA0000h, at 1.
struct NearestCase {
  Rgb colour;
  int index;
};

void PrintTo(const NearestCase& c, std::ostream* os) {
  *os << int{c.colour.r} << "," << int{c.colour.g} << "," << int{c.colour.b};
}

class NearestAnsi : public testing::TestWithParam<NearestCase> {};

TEST_P(NearestAnsi, FindsTheTerminalColour) {
  EXPECT_EQ(nearest_ansi_colour(GetParam().colour), GetParam().index);
}

// The PC's sixteen colours land on the ANSI colours of the same name.
INSTANTIATE_TEST_SUITE_P(
    PcColours, NearestAnsi,
    testing::Values(NearestCase{{0x00, 0x00, 0x00}, 0}, NearestCase{{0x00, 0x00, 0xAA}, 4},
                    NearestCase{{0x00, 0xAA, 0x00}, 2}, NearestCase{{0x00, 0xAA, 0xAA}, 6},
                    NearestCase{{0xAA, 0x00, 0x00}, 1}, NearestCase{{0xAA, 0x00, 0xAA}, 5},
                    NearestCase{{0xAA, 0x55, 0x00}, 3}, NearestCase{{0xAA, 0xAA, 0xAA}, 7},
                    NearestCase{{0x55, 0x55, 0x55}, 8}, NearestCase{{0x55, 0x55, 0xFF}, 12},
                    NearestCase{{0x55, 0xFF, 0x55}, 10}, NearestCase{{0x55, 0xFF, 0xFF}, 14},
                    NearestCase{{0xFF, 0x55, 0x55}, 9}, NearestCase{{0xFF, 0x55, 0xFF}, 13},
                    NearestCase{{0xFF, 0xFF, 0x55}, 11}, NearestCase{{0xFF, 0xFF, 0xFF}, 15}));

// A null pointer stands for a variable that is not set, as PrintTo shows it.
struct EnvironmentCase {
  const char* no_color;
  const char* colorterm;
  ColourDepth depth;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
  *os << "NO_COLOR=" << (c.no_color ? c.no_color : "(unset)")
      << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)");
}

class ColourDepthFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(ColourDepthFromEnvironment, FollowsNoColorAndColorterm) {
  // NO_COLOR set to 1 wins even over a COLORTERM of truecolor. Otherwise truecolor and 24bit
  // select true colour, while another word such as yes gives sixteen colours, as an unset variable
  // does.
  EXPECT_EQ(colour_depth_from(GetParam().no_color, GetParam().colorterm), GetParam().depth);
}

INSTANTIATE_TEST_SUITE_P(
    Variables, ColourDepthFromEnvironment,
    testing::Values(EnvironmentCase{nullptr, nullptr, ColourDepth::kSixteen},
                    EnvironmentCase{nullptr, "truecolor", ColourDepth::kTrueColour},
                    EnvironmentCase{nullptr, "24bit", ColourDepth::kTrueColour},
                    EnvironmentCase{nullptr, "yes", ColourDepth::kSixteen},
                    EnvironmentCase{"", "truecolor", ColourDepth::kTrueColour},
                    EnvironmentCase{"1", "truecolor", ColourDepth::kNone},
                    EnvironmentCase{"1", nullptr, ColourDepth::kNone}));

}  // namespace
}  // namespace pcscreen::frontend
