// SPDX-License-Identifier: MIT
// Pictures whose height is not a multiple of the band a terminal draws them in: sixel bands of
// six dots, and block symbols of two halves a cell. Every dot comes back where it was, nothing
// is drawn past the last line, and each half of a cell shows the lines of its own span.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <string>

#include "frontend/terminal/output/block_picture.hpp"
#include "frontend/terminal/output/sixel.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// Colours whose components are whole fifths, which the sixel palette's percentages carry
// exactly.
Rgb pattern_colour(int x, int y) {
  static constexpr std::uint8_t kFifths[] = {0, 51, 102, 153, 204, 255};
  return Rgb{kFifths[(x + 2 * y) % 6], kFifths[(3 * x + y) % 5], kFifths[(x * y + 1) % 6]};
}

RgbImage pattern(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      image.set(x, y, pattern_colour(x, y));
  }
  return image;
}

// A strict reader of the encoder's sixel image: the raster size it declares, every dot, and
// every fault a terminal would show: a dot set past the raster, a band too many, a colour used
// before it is defined.
struct SixelReading {
  int width = -1;
  int height = -1;
  std::map<std::pair<int, int>, Rgb> dots;
  int bands = 0;
  int highest_register = -1;  // of the colours the image defines
  std::string faults;
};

SixelReading read_sixel(const std::string& bytes) {
  SixelReading r;
  std::size_t at = bytes.find("\x1bP");
  if (at == std::string::npos || bytes.find('q', at) == std::string::npos) {
    r.faults = "no sixel introducer";
    return r;
  }
  at = bytes.find('q', at) + 1;
  const auto number = [&] {
    int value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) != 0)
      value = value * 10 + (bytes[at++] - '0');
    return value;
  };
  std::map<int, Rgb> palette;
  int colour = -1;
  int x = 0;
  int band = 0;
  r.bands = 1;
  while (at < bytes.size() && bytes[at] != '\x1b') {
    const char c = bytes[at++];
    if (c == '"') {
      number();
      ++at;
      number();
      ++at;
      r.width = number();
      ++at;
      r.height = number();
    } else if (c == '#') {
      colour = number();
      if (at < bytes.size() && bytes[at] == ';') {
        int parts[4];
        for (int& part : parts) {
          ++at;
          part = number();
        }
        r.highest_register = std::max(r.highest_register, colour);
        palette[colour] = Rgb{static_cast<std::uint8_t>(parts[1] * 255 / 100),
                              static_cast<std::uint8_t>(parts[2] * 255 / 100),
                              static_cast<std::uint8_t>(parts[3] * 255 / 100)};
      } else if (palette.count(colour) == 0) {
        r.faults += "colour " + std::to_string(colour) + " used undefined; ";
      }
    } else if (c == '$') {
      x = 0;
    } else if (c == '-') {
      x = 0;
      band += 6;
      ++r.bands;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      char sixel = c;
      if (c == '!') {
        count = number();
        sixel = bytes[at++];
      }
      for (int i = 0; i < count; ++i, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          if (((sixel - '?') >> bit & 1) == 0) continue;
          const int y = band + bit;
          if (x >= r.width || y >= r.height) {
            r.faults += "dot " + std::to_string(x) + "," + std::to_string(y) + " past the raster; ";
            continue;
          }
          if (r.dots.count({x, y}) != 0) {
            r.faults += "dot " + std::to_string(x) + "," + std::to_string(y) + " twice; ";
          }
          r.dots[{x, y}] = palette[colour];
        }
      }
    } else {
      r.faults += std::string("stray byte ") + c + "; ";
    }
  }
  if (bytes.compare(at, 2, "\x1b\\") != 0) r.faults += "no string terminator; ";
  return r;
}

class SixelHeight : public ::testing::TestWithParam<int> {};

TEST_P(SixelHeight, EveryDotOnceAndNothingPastTheLastLine) {
  const int height = GetParam();
  for (const int width : {1, 5, 17}) {
    const RgbImage picture = pattern(width, height);
    const SixelReading read = read_sixel(encode_sixel(picture));
    EXPECT_EQ(read.faults, "") << width << " x " << height;
    EXPECT_EQ(read.width, width);
    EXPECT_EQ(read.height, height);
    EXPECT_EQ(read.bands, (height + 5) / 6) << width << " x " << height;
    std::ostringstream wrong;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const auto found = read.dots.find({x, y});
        if (found == read.dots.end()) {
          wrong << x << "," << y << " missing; ";
        } else if (!(found->second == picture.at(x, y))) {
          wrong << x << "," << y << " wrong colour; ";
        }
      }
    }
    EXPECT_EQ(wrong.str(), "") << width << " x " << height;
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, SixelHeight, ::testing::Values(1, 2, 5, 6, 7, 11, 12, 13, 481));

// A picture of more colours than a terminal's 256 colour registers: the first 256 are the
// palette, and every later colour is drawn in the nearest of them.
TEST(SixelPalette, ColoursPastTheRegistersTakeTheNearest) {
  constexpr int kFirst = 256;
  constexpr int kLater = 44;
  RgbImage picture(kFirst + kLater, 1);
  for (int x = 0; x < kFirst; ++x)
    picture.set(x, 0, Rgb{static_cast<std::uint8_t>(x), 0, 0});
  // Each later colour one step of blue from the red at 5i + 2.
  for (int i = 0; i < kLater; ++i)
    picture.set(kFirst + i, 0, Rgb{static_cast<std::uint8_t>(5 * i + 2), 0, 1});
  const SixelReading read = read_sixel(encode_sixel(picture));
  EXPECT_EQ(read.faults, "");
  EXPECT_EQ(read.highest_register, kFirst - 1);
  for (int i = 0; i < kLater; ++i) {
    const auto drawn = read.dots.find({kFirst + i, 0});
    const auto nearest = read.dots.find({5 * i + 2, 0});
    ASSERT_NE(drawn, read.dots.end()) << kFirst + i;
    ASSERT_NE(nearest, read.dots.end()) << 5 * i + 2;
    EXPECT_EQ(drawn->second, nearest->second) << "dot " << kFirst + i;
  }
}

// Two colours a cell of the halves set shows, as the terminal is told them.
struct Halves {
  TermColour top;
  TermColour bottom;
};

Halves halves_of(const TermCell& cell) {
  if (cell.ch == U'\u2584') return {cell.bg, cell.fg};
  return {cell.bg, cell.bg};
}

struct HalfBlockCase {
  int height;  // of a picture with one colour per line
  int rows;
};

void PrintTo(const HalfBlockCase& c, std::ostream* os) {
  *os << c.height << " lines on " << c.rows << " rows";
}

class HalfBlockHeight : public ::testing::TestWithParam<HalfBlockCase> {};

// With one colour per line, a row of cells takes the lines from height * row / rows up to the
// next row's first (at least one), and each half shows the average of the lines in its half
// of them: a cell of one line shows it in both.
TEST_P(HalfBlockHeight, EachHalfShowsItsOwnLines) {
  const HalfBlockCase& c = GetParam();
  const int width = 4;
  RgbImage picture(width, c.height);
  const auto line_colour = [](int y) {
    return Rgb{static_cast<std::uint8_t>(y * 37 % 256), static_cast<std::uint8_t>(y * 11 % 256),
               static_cast<std::uint8_t>(255 - y * 5 % 256)};
  };
  for (int y = 0; y < c.height; ++y)
    picture.fill_rect(0, y, width, 1, line_colour(y));
  BlockPicture painter(ColourDepth::kTrueColour, BlockSymbols::kHalves);
  CellGrid grid;
  painter.paint(picture, width, c.rows, grid);
  ASSERT_EQ(grid.rows, c.rows);
  ASSERT_EQ(grid.cols, width);
  const auto average = [&](int first, int end) {
    unsigned sums[3] = {0, 0, 0};
    for (int y = first; y < end; ++y) {
      sums[0] += line_colour(y).r;
      sums[1] += line_colour(y).g;
      sums[2] += line_colour(y).b;
    }
    const auto n = static_cast<unsigned>(end - first);
    return term_colour(Rgb{static_cast<std::uint8_t>((sums[0] + n / 2) / n),
                           static_cast<std::uint8_t>((sums[1] + n / 2) / n),
                           static_cast<std::uint8_t>((sums[2] + n / 2) / n)},
                       ColourDepth::kTrueColour);
  };
  for (int row = 0; row < c.rows; ++row) {
    const int first = std::min(c.height * row / c.rows, c.height - 1);
    const int end = std::min(c.height, std::max(c.height * (row + 1) / c.rows, first + 1));
    const int lines = end - first;
    const int middle = first + (lines + 1) / 2;  // lines y with (y - first) * 2 / lines == 0
    const TermColour top = average(first, middle);
    const TermColour bottom = middle < end ? average(middle, end) : top;
    for (int col = 0; col < width; ++col) {
      const Halves shown = halves_of(grid.at(col, row));
      EXPECT_EQ(shown.top, top) << "row " << row << ", column " << col;
      EXPECT_EQ(shown.bottom, bottom) << "row " << row << ", column " << col;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, HalfBlockHeight,
                         ::testing::Values(HalfBlockCase{1, 1}, HalfBlockCase{3, 1},
                                           HalfBlockCase{5, 2}, HalfBlockCase{7, 3},
                                           HalfBlockCase{25, 4}, HalfBlockCase{480, 25},
                                           HalfBlockCase{350, 43}, HalfBlockCase{3, 5}));

// A grid left by an earlier frame of another size (the terminal resized, by width alone or
// height alone, down to a single column or row) is remade at the new size, and every cell of
// it shows the picture.
TEST(BlockPictureGrid, TakesTheSizeOfEachFrame) {
  struct Resize {
    int cols, rows, new_cols, new_rows;
  };
  const Rgb colour{200, 40, 10};
  const TermColour shown = term_colour(colour, ColourDepth::kTrueColour);
  RgbImage picture(8, 8);
  picture.fill_rect(0, 0, 8, 8, colour);
  for (const Resize r :
       {Resize{4, 3, 6, 3}, Resize{6, 3, 4, 3}, Resize{4, 3, 4, 5}, Resize{4, 5, 4, 2},
        Resize{4, 3, 1, 3}, Resize{4, 3, 4, 1}, Resize{2, 2, 1, 1}, Resize{1, 1, 3, 2}}) {
    BlockPicture painter(ColourDepth::kTrueColour, BlockSymbols::kHalves);
    CellGrid grid;
    painter.paint(picture, r.cols, r.rows, grid);
    painter.paint(picture, r.new_cols, r.new_rows, grid);
    ASSERT_EQ(grid.cols, r.new_cols) << r.cols << "x" << r.rows;
    ASSERT_EQ(grid.rows, r.new_rows) << r.cols << "x" << r.rows;
    ASSERT_EQ(grid.cells.size(), static_cast<std::size_t>(r.new_cols * r.new_rows));
    for (int row = 0; row < r.new_rows; ++row) {
      for (int col = 0; col < r.new_cols; ++col) {
        const Halves h = halves_of(grid.at(col, row));
        EXPECT_EQ(h.top, shown) << "row " << row << ", column " << col;
        EXPECT_EQ(h.bottom, shown) << "row " << row << ", column " << col;
      }
    }
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
