// SPDX-License-Identifier: MIT
#include "frontend/render/rgb_image.hpp"

#include <gtest/gtest.h>

namespace pcscreen::frontend {
namespace {

// A 2x2 picture whose four pixels all differ, so any mix-up of rows or columns shows.
RgbImage four_colours() {
  RgbImage image(2, 2);
  image.set(0, 0, {10, 0, 0});
  image.set(1, 0, {0, 20, 0});
  image.set(0, 1, {0, 0, 30});
  image.set(1, 1, {40, 40, 40});
  return image;
}

// The pixel at (x, y) starts at byte 3 * (y * width + x), red first. With a width of 2, (1, 0) is
// pixel 1 and its green is byte 4; (0, 1) is pixel 2 and its blue is byte 8.
TEST(RgbImage, StoresPixelsRowByRowThreeBytesEach) {
  const RgbImage image = four_colours();
  ASSERT_EQ(image.bytes().size(), 12u);
  EXPECT_EQ(image.bytes()[3 * 1 + 1], 20);  // (1, 0) green
  EXPECT_EQ(image.bytes()[3 * 2 + 2], 30);  // (0, 1) blue
  EXPECT_EQ(image.at(1, 1), (Rgb{40, 40, 40}));
}

TEST(RgbImage, FillRectIsClippedToTheImage) {
  RgbImage image(3, 3);
  // The rectangle runs past the right and lower edges, so just column 2 of rows 1 and 2 is left to
  // paint. The black neighbours to the left and above also show that a new image starts black.
  image.fill_rect(2, 1, 5, 5, {9, 9, 9});
  EXPECT_EQ(image.at(2, 1), (Rgb{9, 9, 9}));
  EXPECT_EQ(image.at(2, 2), (Rgb{9, 9, 9}));
  EXPECT_EQ(image.at(1, 1), (Rgb{0, 0, 0}));
  EXPECT_EQ(image.at(2, 0), (Rgb{0, 0, 0}));
}

TEST(ScaleInteger, EveryPixelBecomesABlock) {
  const RgbImage source = four_colours();
  const RgbImage scaled = scale_integer(source, 3);
  ASSERT_EQ(scaled.width(), 6);
  ASSERT_EQ(scaled.height(), 6);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      // Integer division maps a three by three block onto one source pixel: x from 3 to 5 gives
      // column 1.
      EXPECT_EQ(scaled.at(x, y), source.at(x / 3, y / 3)) << x << "," << y;
    }
  }
  EXPECT_EQ(scale_integer(source, 1), source);
  EXPECT_THROW(scale_integer(source, 0), std::invalid_argument);
}

// The expected height follows from the width alone, width * 3 / 4: a width of 720 gives 540 for
// 350 lines as well as for 400.
struct AspectCase {
  int width;
  int height;
  int expected_height;
};

void PrintTo(const AspectCase& c, std::ostream* os) {
  *os << c.width << "x" << c.height;
}

class FourByThree : public testing::TestWithParam<AspectCase> {};

TEST_P(FourByThree, KeepsTheWidthAndMakesTheHeightThreeQuarters) {
  const AspectCase c = GetParam();
  const RgbImage stretched = stretch_to_four_by_three(RgbImage(c.width, c.height));
  EXPECT_EQ(stretched.width(), c.width);
  EXPECT_EQ(stretched.height(), c.expected_height);
}

INSTANTIATE_TEST_SUITE_P(ScanFormats, FourByThree,
                         testing::Values(AspectCase{720, 400, 540}, AspectCase{640, 200, 480},
                                         AspectCase{640, 350, 480}, AspectCase{720, 350, 540},
                                         AspectCase{640, 480, 480}));

TEST(ResizeNearest, TakesEachPixelFromTheSourceRowItFallsIn) {
  // Rows 0, 1, 2 in three colours; stretched from 3 to 6 rows each comes out twice.
  RgbImage source(1, 3);
  source.set(0, 0, {1, 0, 0});
  source.set(0, 1, {2, 0, 0});
  source.set(0, 2, {3, 0, 0});
  // Output row y reads source row y * 3 / 6, so rows 2 and 3 both show source row 1.
  const RgbImage out = resize_nearest(source, 1, 6);
  const int expected[] = {1, 1, 2, 2, 3, 3};
  for (int y = 0; y < 6; ++y)
    EXPECT_EQ(out.at(0, y).r, expected[y]) << y;
}

}  // namespace
}  // namespace pcscreen::frontend
