// SPDX-License-Identifier: MIT
// Pictures at the terminal's size in pixels: the size a cell size gives, the box filter, and
// the kitty and sixel images read back to pixels and compared with the renderer's frame
// scaled by that filter, whole and after a small change.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "frontend/render/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/terminal/output/pixels/picture_fit.hpp"
#include "frontend/terminal/output/terminal_encoder.hpp"
#include "host/session.hpp"
#include "picture_decode.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// ---- The size and the filter ----

struct FitCase {
  const char* name;
  int cols;
  int rows;
  CellPixels cell;
  PictureSize expected;
};

class PictureFit : public testing::TestWithParam<FitCase> {};

TEST_P(PictureFit, IsTheLargestFourByThreeInsideTheCells) {
  const FitCase& c = GetParam();
  const PictureSize size = fitted_picture_size(c.cols, c.rows, c.cell);
  EXPECT_EQ(size, c.expected) << size.width << " x " << size.height;
  if (size.width > 0) {
    EXPECT_LE(size.width, c.cols * c.cell.width);
    EXPECT_LE(size.height, c.rows * c.cell.height);
  }
}

const FitCase kFits[] = {
    // 800 x 500 pixels: the height limits, 500 * 4 / 3.
    {"TenByTwentyCellsIn80x25", 80, 25, {10, 20}, {666, 500}},
    {"EightBySixteenCellsIn80x25", 80, 25, {8, 16}, {533, 400}},
    // 640 x 480 pixels: the screen dot for dot.
    {"EightBySixteenCellsIn80x30", 80, 30, {8, 16}, {640, 480}},
    {"TenByTwentyCellsIn80x30", 80, 30, {10, 20}, {800, 600}},
    // 1000 x 1200 pixels: the width limits.
    {"TenByTwentyCellsIn100x60", 100, 60, {10, 20}, {1000, 750}},
    {"UnknownCells", 80, 25, {0, 0}, {0, 0}},
    {"HalfKnownCells", 80, 25, {8, 0}, {0, 0}},
};

INSTANTIATE_TEST_SUITE_P(Sizes, PictureFit, testing::ValuesIn(kFits),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(PictureFit, TheCellSizeComesFromTheBestReplyThereIs) {
  struct Case {
    CellPixels reported;
    int area_width, area_height, window_width, window_height;
    CellPixels expected;
  };
  const Case cases[] = {
      {{10, 20}, 640, 400, 1600, 1000, {10, 20}},  // the cell size itself wins
      {{}, 800, 500, 1600, 1000, {10, 20}},        // then the text area, by 80 x 25 cells
      {{}, 0, 0, 640, 400, {8, 16}},               // then the window's pixel fields
      {{}, 0, 0, 0, 0, {}},                        // nothing told: unknown
      {{}, 40, 10, 0, 0, {}},                      // less than a pixel a cell: unknown
  };
  for (const Case& c : cases) {
    EXPECT_EQ(cell_pixels_of(c.reported, c.area_width, c.area_height, c.window_width,
                             c.window_height, 80, 25),
              c.expected)
        << c.area_width << " " << c.window_width;
  }
}

RgbImage numbered(int width, int height) {
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      image.set(x, y,
                Rgb{static_cast<std::uint8_t>(10 * x + 100 * y), static_cast<std::uint8_t>(x),
                    static_cast<std::uint8_t>(y)});
    }
  }
  return image;
}

TEST(BoxFilter, EnlargingRepeatsTheNearestDot) {
  const RgbImage source = numbered(3, 2);
  const RgbImage twice = scale_box(source, 6, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(twice.at(x, y), source.at(x / 2, y / 2)) << x << "," << y;
  }
  // Not a whole multiple: still only the source's own colours.
  std::set<std::tuple<int, int, int>> colours;
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) {
      const Rgb dot = source.at(x, y);
      colours.insert({dot.r, dot.g, dot.b});
    }
  }
  const RgbImage odd = scale_box(source, 7, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 7; ++x) {
      const Rgb dot = odd.at(x, y);
      EXPECT_TRUE(colours.contains({dot.r, dot.g, dot.b})) << x << "," << y;
    }
  }
  EXPECT_EQ(scale_box(source, 3, 2), source);
}

TEST(BoxFilter, ShrinkingAveragesTheDotsAPixelCovers) {
  // 4 x 2 to 2 x 1: each new pixel is the rounded mean of a 2 x 2 block.
  const RgbImage source = numbered(4, 2);
  const RgbImage half = scale_box(source, 2, 1);
  ASSERT_EQ(half.width(), 2);
  ASSERT_EQ(half.height(), 1);
  // Red 0, 10, 100, 110 -> 55; green 0, 1, 0, 1 -> 0.5, rounded up to 1; blue 0, 0, 1, 1 -> 1.
  EXPECT_EQ(half.at(0, 0), (Rgb{55, 1, 1}));
  // Red 20, 30, 120, 130 -> 75; green 2, 3, 2, 3 -> 3 (2.5 rounded up).
  EXPECT_EQ(half.at(1, 0), (Rgb{75, 3, 1}));
  // 3 to 2 across: the spans [0, 1) and [1, 3).
  const RgbImage row = scale_box(numbered(3, 1), 2, 1);
  EXPECT_EQ(row.at(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(row.at(1, 0), (Rgb{15, 2, 0}));
}

// ---- The pictures in a terminal ----

// The driver in its 640 x 480 graphics mode, with text and a band drawn.
struct GraphicsScreen {
  GraphicsScreen() {
    EXPECT_EQ(session.client().init("G"), 0);
    session.client().write_text(2, 1, "Graphics mode, at the terminal's size", 0x1E00);
    EXPECT_EQ(session.client().xor_band(200, 150, 120, 40), 0);
  }
  RgbImage picture() {
    return render_display(display_hardware_of(session.machine()), RenderOptions{.cursor = false})
        .image;
  }
  // One character cell changed.
  void change_one_cell() { session.client().write_text(40, 12, "Q", 0x2F00); }
  host::Session session;
};

struct TerminalCase {
  const char* name;
  int cols;
  int rows;
  CellPixels cell;
  int width;  // the picture's size these give
  int height;
};

const TerminalCase kTerminals[] = {
    {"TenByTwentyCells", 80, 25, {10, 20}, 666, 500},
    {"EightBySixteenCells", 80, 25, {8, 16}, 533, 400},
    {"EightBySixteenCellsDotForDot", 80, 30, {8, 16}, 640, 480},
    {"TenByTwentyCellsEnlarged", 80, 30, {10, 20}, 800, 600},
    {"UnknownCellsDotForDot", 80, 25, {}, 640, 480},
};

TerminalCaps caps_of(const TerminalCase& t, bool kitty, bool sixel) {
  return TerminalCaps{.colours = ColourDepth::kTrueColour,
                      .sixel = sixel,
                      .cols = t.cols,
                      .rows = t.rows,
                      .kitty = kitty,
                      .cell = t.cell};
}

class PixelTerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(PixelTerminal, KittyShowsTheScaledFrameCompressedAtTheTopLeft) {
  const TerminalCase& t = GetParam();
  GraphicsScreen s;
  // auto prefers kitty where the terminal also draws sixel.
  TerminalEncoder encoder(caps_of(t, true, true));
  const std::string bytes = encoder.update(s.session.machine());
  const KittyImages read = decode_kitty(bytes);
  EXPECT_EQ(read.faults, "");
  ASSERT_EQ(read.images.size(), 1u);
  const RgbImage& shown = read.images.begin()->second;
  EXPECT_EQ(shown.width(), t.width);
  EXPECT_EQ(shown.height(), t.height);
  EXPECT_TRUE(shown == scale_box(s.picture(), t.width, t.height));
  EXPECT_EQ(read.keys.at("a"), "T");
  EXPECT_EQ(read.keys.at("o"), "z");
  EXPECT_EQ(read.keys.at("C"), "1");                  // the cursor stays: nothing scrolls
  EXPECT_EQ(read.keys.at("q"), "2");                  // no replies to read as keys
  EXPECT_EQ(bytes.find("\x1bP"), std::string::npos);  // no sixel
  const std::size_t image = bytes.find("\x1b_G");
  const std::size_t home = bytes.rfind("\x1b[H", image);
  ASSERT_NE(home, std::string::npos);
  EXPECT_EQ(bytes.find_first_of("\n\r", home), std::string::npos);
  // Compressed: a screen of flat colours is far smaller than its dots.
  EXPECT_LT(bytes.size(), static_cast<std::size_t>(t.width * t.height * 3 / 10));
  EXPECT_EQ(encoder.update(s.session.machine()), "");
}

TEST_P(PixelTerminal, SixelShowsTheScaledFrameAtTheTopLeft) {
  const TerminalCase& t = GetParam();
  GraphicsScreen s;
  TerminalEncoder encoder(caps_of(t, false, true));
  const std::string bytes = encoder.update(s.session.machine());
  const std::optional<SixelDrawing> shown = decode_sixel(bytes);
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->image.width(), t.width);
  EXPECT_EQ(shown->image.height(), t.height);
  EXPECT_TRUE(close_to(shown->image, scale_box(s.picture(), t.width, t.height)));
  // Sixel display mode: the image at the top left cell, the screen never scrolled for it.
  EXPECT_NE(bytes.find("\x1b[?80h\x1bP"), std::string::npos);
  EXPECT_NE(bytes.find("\x1b\\\x1b[?80l"), std::string::npos);
  EXPECT_EQ(bytes.find("\x1b_G"), std::string::npos);  // no kitty image
  EXPECT_EQ(encoder.update(s.session.machine()), "");
}

INSTANTIATE_TEST_SUITE_P(Terminals, PixelTerminal, testing::ValuesIn(kTerminals),
                         [](const auto& row) { return std::string(row.param.name); });

// What a terminal shows after the images of `read` are drawn over `shown`: each at the cell
// row it was placed on and its offset, lowest layer first.
void draw_over(RgbImage& shown, const KittyImages& read, int cell_height) {
  std::vector<std::pair<int, unsigned>> layers;
  for (const auto& [id, placement] : read.placed)
    layers.emplace_back(placement.z, id);
  std::sort(layers.begin(), layers.end());
  for (const auto& [z, id] : layers) {
    const RgbImage& image = read.images.at(id);
    const KittyPlacement& at = read.placed.at(id);
    const int top = at.row * cell_height + at.y_offset;
    if (image.width() != shown.width() || top + image.height() > shown.height()) {
      ADD_FAILURE() << "image " << id << " does not fit at line " << top;
      continue;
    }
    for (int y = 0; y < image.height(); ++y)
      std::copy_n(image.row(y), image.row_bytes(), shown.row(top + y));
  }
}

TEST(KittyImage, AFewChangedLinesGoAsAStripOverThePicture) {
  const TerminalCase& t = kTerminals[0];  // 10 x 20 cells: 666 x 500
  GraphicsScreen s;
  TerminalEncoder encoder(caps_of(t, true, false));
  const std::string full = encoder.update(s.session.machine());
  const KittyImages first = decode_kitty(full);
  ASSERT_EQ(first.images.size(), 1u);
  const unsigned base = first.images.begin()->first;
  RgbImage shown = first.images.begin()->second;

  std::set<unsigned> strips;
  for (std::uint16_t col = 0; col < 8; ++col) {
    SCOPED_TRACE(col);
    s.session.client().write_text(static_cast<std::uint16_t>(10 + col), 12, "Q", 0x2F00);
    const std::string change = encoder.update(s.session.machine());
    const KittyImages strip = decode_kitty(change);
    EXPECT_EQ(strip.faults, "");
    ASSERT_EQ(strip.images.size(), 1u);
    const unsigned id = strip.images.begin()->first;
    EXPECT_NE(id, base);
    EXPECT_FALSE(strips.contains(id));
    strips.insert(id);
    EXPECT_EQ(strip.placed.at(id).z, col + 1);  // each above the last
    EXPECT_TRUE(strip.deleted.empty());
    EXPECT_LT(strip.images.begin()->second.height(), t.height / 4);
    EXPECT_LT(change.size(), full.size() / 10);
    draw_over(shown, strip, t.cell.height);
    EXPECT_TRUE(shown == scale_box(s.picture(), t.width, t.height));
  }

  // Past eight strips the picture goes whole, under the other id, and the old ones go.
  s.session.client().write_text(30, 12, "Q", 0x2F00);
  const std::string again = encoder.update(s.session.machine());
  const KittyImages whole = decode_kitty(again);
  ASSERT_EQ(whole.images.size(), 1u);
  const unsigned other = whole.images.begin()->first;
  EXPECT_NE(other, base);
  EXPECT_FALSE(strips.contains(other));
  std::set<unsigned> gone = strips;
  gone.insert(base);
  EXPECT_EQ(whole.deleted, gone);
  // The new image is up before the old go, and nothing is cleared: no flicker.
  EXPECT_LT(again.find("a=T"), again.find("a=d"));
  EXPECT_EQ(again.find("\x1b[2J"), std::string::npos);
  EXPECT_EQ(whole.placed.at(other).row, 0);
  EXPECT_TRUE(whole.images.begin()->second == scale_box(s.picture(), t.width, t.height));

  // A change over more than a quarter of the lines also replaces the picture by its id.
  ASSERT_EQ(s.session.client().xor_band(0, 100, 640, 300), 0);
  const KittyImages big = decode_kitty(encoder.update(s.session.machine()));
  ASSERT_EQ(big.images.size(), 1u);
  EXPECT_EQ(big.images.begin()->first, base);
  EXPECT_EQ(big.deleted, std::set<unsigned>{other});
  EXPECT_TRUE(big.images.begin()->second == scale_box(s.picture(), t.width, t.height));

  // Leaving graphics takes the picture off the text.
  ASSERT_EQ(s.session.client().terminate(), 0);
  const KittyImages left = decode_kitty(encoder.update(s.session.machine()));
  EXPECT_TRUE(left.images.empty());
  EXPECT_EQ(left.deleted, std::set<unsigned>{base});
}

TEST(KittyImage, WithoutACellSizeAChangeReplacesThePictureByItsOtherId) {
  GraphicsScreen s;
  TerminalEncoder encoder(caps_of(kTerminals[4], true, false));
  const KittyImages first = decode_kitty(encoder.update(s.session.machine()));
  ASSERT_EQ(first.images.size(), 1u);
  s.change_one_cell();
  const KittyImages second = decode_kitty(encoder.update(s.session.machine()));
  ASSERT_EQ(second.images.size(), 1u);
  EXPECT_NE(second.images.begin()->first, first.images.begin()->first);
  EXPECT_EQ(second.deleted, std::set<unsigned>{first.images.begin()->first});
  EXPECT_TRUE(second.images.begin()->second == s.picture());
}

// The bands of six lines in which two pictures of one size differ.
std::set<int> bands_changed(const RgbImage& a, const RgbImage& b) {
  std::set<int> bands;
  for (int y = 0; y < a.height(); ++y) {
    if (!std::equal(a.row(y), a.row(y) + a.row_bytes(), b.row(y))) bands.insert(y / 6);
  }
  return bands;
}

TEST(SixelImage, ASmallChangeSendsOnlyTheBandsItChanged) {
  for (const TerminalCase& t : kTerminals) {
    GraphicsScreen s;
    TerminalEncoder encoder(caps_of(t, false, true));
    const std::optional<SixelDrawing> first = decode_sixel(encoder.update(s.session.machine()));
    ASSERT_TRUE(first.has_value()) << t.name;
    const RgbImage before = scale_box(s.picture(), t.width, t.height);

    s.change_one_cell();
    const std::string change = encoder.update(s.session.machine());
    const RgbImage after = scale_box(s.picture(), t.width, t.height);
    const std::optional<SixelDrawing> drawn = decode_sixel(change, &first->image);
    ASSERT_TRUE(drawn.has_value()) << t.name;
    EXPECT_TRUE(close_to(drawn->image, after)) << t.name;
    const std::set<int> changed = bands_changed(before, after);
    EXPECT_FALSE(changed.empty()) << t.name;
    EXPECT_EQ(drawn->bands, changed) << t.name;
    EXPECT_LT(change.size(), 4000u) << t.name;

    // A change over most of the screen sends it whole.
    ASSERT_EQ(s.session.client().xor_band(0, 0, 640, 480), 0);
    const std::optional<SixelDrawing> whole = decode_sixel(encoder.update(s.session.machine()));
    ASSERT_TRUE(whole.has_value()) << t.name;
    EXPECT_TRUE(close_to(whole->image, scale_box(s.picture(), t.width, t.height))) << t.name;
    EXPECT_EQ(static_cast<int>(whole->bands.size()), (t.height + 5) / 6) << t.name;
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
