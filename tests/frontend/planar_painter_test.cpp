// SPDX-License-Identifier: MIT
#include "frontend/render/paint/planar_painter.hpp"

#include <gtest/gtest.h>

#include <random>

namespace pcscreen::frontend {
namespace {

// A planar picture on every path the painter takes, pixel by pixel against the planes, the
// palette and the border the frame names: whole words, widened dots, a raster wider than the
// words (the rest of each line is border) and scan lines below the displayed ones.
struct Shape {
  const char* what;
  int width;
  int height;
  int display_height;
  int words_per_line;
  int dot_width;
  int lines_per_memory_line;
};

void PrintTo(const Shape& s, std::ostream* os) {
  *os << s.what;
}

// The colour number of one pixel of a plane word, straight from the four planes.
unsigned colour_number(std::uint32_t word, int pixel) {
  unsigned number = 0;
  for (unsigned plane = 0; plane < 4; ++plane)
    number |= ((word >> (8 * plane + 7 - static_cast<unsigned>(pixel))) & 1u) << plane;
  return number;
}

class PlanarPainter : public testing::TestWithParam<Shape> {};

TEST_P(PlanarPainter, EveryPixelIsThePlanesColourOrTheBorder) {
  const Shape& s = GetParam();
  PlanarFrame frame;
  frame.width = s.width;
  frame.height = s.height;
  frame.display_height = s.display_height;
  frame.words_per_line = s.words_per_line;
  frame.dot_width = s.dot_width;
  frame.lines_per_memory_line = s.lines_per_memory_line;
  // Colours and a blue border that differ in every component, so that a component left unset
  // or written into the next pixel shows.
  for (unsigned i = 0; i < 16; ++i) {
    frame.colours[i] = {static_cast<std::uint8_t>(i * 16 + 1),
                        static_cast<std::uint8_t>(255 - i * 7),
                        static_cast<std::uint8_t>(i * 3 + 100)};
  }
  frame.border = {0x00, 0x00, 0xAA};
  std::mt19937 random(static_cast<unsigned>(s.width * 7 + s.dot_width));
  frame.words.resize(static_cast<std::size_t>(frame.memory_lines() * frame.words_per_line));
  for (std::uint32_t& word : frame.words)
    word = static_cast<std::uint32_t>(random());

  const RgbImage image = paint_planar(frame);
  ASSERT_EQ(image.width(), s.width);
  ASSERT_EQ(image.height(), s.height);
  int mismatches = 0;
  for (int y = 0; y < s.height; ++y) {
    for (int x = 0; x < s.width; ++x) {
      const int dot = x / s.dot_width;
      Rgb expected = frame.border;
      if (y < s.display_height && dot / 8 < s.words_per_line) {
        const std::uint32_t word = frame.line_words(y / s.lines_per_memory_line)[dot / 8];
        expected = frame.colours[colour_number(word, dot % 8)];
      }
      if (image.at(x, y) != expected && ++mismatches <= 5)
        ADD_FAILURE() << "pixel " << x << "," << y;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PlanarPainter,
                         testing::Values(Shape{"whole_words", 64, 12, 12, 8, 1, 1},
                                         Shape{"widened_dots", 128, 12, 12, 8, 2, 1},
                                         Shape{"wider_than_the_words", 80, 12, 12, 8, 1, 1},
                                         Shape{"widened_and_wider", 150, 10, 10, 8, 2, 2},
                                         Shape{"border_below", 64, 20, 13, 8, 1, 2},
                                         Shape{"cut_off_on_the_right", 60, 8, 8, 8, 1, 1}),
                         [](const testing::TestParamInfo<Shape>& p) {
                           return std::string(p.param.what);
                         });

}  // namespace
}  // namespace pcscreen::frontend
