// SPDX-License-Identifier: MIT
#include "pc/video/bios/rom_fonts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace pcscreen::pc {
namespace {

// Checks the ROM fonts of 8, 14 and 16 rows by the shape of their glyphs, not against stored
// pictures. Glyph gives pixel access to one character, and small helpers turn its pixels into
// runs, connected strokes or shifted and mirrored copies that the tests compare. The parameterised
// tests run once for each font height. Those for line characters share the kLines table, which
// says which arms each character has, and together they check that the arms reach the cell edges,
// join their neighbours and run straight between.
constexpr int kWidth = 8;
constexpr int kGlyphs = 256;

// One glyph of one ROM font, read pixel by pixel.
class Glyph {
 public:
  // Glyphs lie one after another, one byte per row, so code 0x41 in the 16-row font starts at byte
  // 1040. The height must be one that has a font and the code must be 0 to 255; otherwise the
  // subspan would reach outside the font.
  Glyph(int height, int code)
      : height_(height),
        rows_(rom_font(height).subspan(static_cast<std::size_t>(code * height),
                                       static_cast<std::size_t>(height))) {}

  int height() const { return height_; }
  std::uint8_t row(int r) const { return rows_[static_cast<std::size_t>(r)]; }
  // The highest bit is the leftmost pixel: column 0 tests 0x80 and column 7 tests 0x01.
  bool pixel(int col, int r) const { return (row(r) & (0x80 >> col)) != 0; }
  // Returns a copy, so callers can shift or mirror it without touching the font.
  std::vector<std::uint8_t> rows() const { return {rows_.begin(), rows_.end()}; }

  bool blank() const {
    for (int r = 0; r < height_; ++r) {
      if (row(r) != 0) return false;
    }
    return true;
  }
  int pixel_count() const {
    int count = 0;
    for (int r = 0; r < height_; ++r) {
      for (int col = 0; col < kWidth; ++col)
        count += pixel(col, r) ? 1 : 0;
    }
    return count;
  }
  // The rows come out in ascending order, which runs_of needs and which lets callers take front
  // and back as the extent.
  std::vector<int> rows_set_in_column(int col) const {
    std::vector<int> rows;
    for (int r = 0; r < height_; ++r) {
      if (pixel(col, r)) rows.push_back(r);
    }
    return rows;
  }
  std::vector<int> columns_set_in_row(int r) const {
    std::vector<int> cols;
    for (int col = 0; col < kWidth; ++col) {
      if (pixel(col, r)) cols.push_back(col);
    }
    return cols;
  }

 private:
  int height_;
  // A view into the font's bytes; the glyph does not own them.
  std::span<const std::uint8_t> rows_;
};

// Runs of consecutive numbers: {2,3,5,6} -> {{2,3},{5,6}}.
std::vector<std::vector<int>> runs_of(const std::vector<int>& values) {
  std::vector<std::vector<int>> runs;
  for (int value : values) {
    // A value that does not follow the last one directly opens a new run. The empty test has to
    // come first, as there is no last run to look at yet. Input must be ascending, and empty input
    // gives no runs.
    if (runs.empty() || runs.back().back() + 1 != value) runs.emplace_back();
    runs.back().push_back(value);
  }
  return runs;
}

// Separate strokes of a glyph: groups of set pixels touching side by side or above each other.
int stroke_count(const Glyph& glyph) {
  // One flag per pixel in row order, so that a pixel already counted in one stroke cannot start
  // another.
  std::vector<bool> seen(static_cast<std::size_t>(glyph.height() * kWidth), false);
  // Claims a pixel: true only the first time it is asked about a set pixel inside the cell.
  const auto visit = [&](int col, int r) {
    // The bounds are tested before the pixel is read, because the fill below also asks about
    // neighbours outside the cell.
    if (col < 0 || col >= kWidth || r < 0 || r >= glyph.height() || !glyph.pixel(col, r)) {
      return false;
    }
    const auto index = static_cast<std::size_t>(r * kWidth + col);
    if (seen[index]) return false;
    seen[index] = true;
    return true;
  };
  int strokes = 0;
  for (int r = 0; r < glyph.height(); ++r) {
    for (int col = 0; col < kWidth; ++col) {
      // A set pixel still unclaimed here belongs to no earlier stroke, so it starts a new one, and
      // the loop below claims the rest of that stroke.
      if (!visit(col, r)) continue;
      ++strokes;
      std::vector<std::array<int, 2>> pending = {{col, r}};
      while (!pending.empty()) {
        const auto [c, y] = pending.back();
        pending.pop_back();
        // Diagonal neighbours are left out, so two strokes that meet only at a corner count as
        // two.
        const std::array<std::array<int, 2>, 4> next = {
            {{c - 1, y}, {c + 1, y}, {c, y - 1}, {c, y + 1}}};
        for (const auto& [nc, ny] : next) {
          // Pixels are claimed before they are queued, so each is queued at most once and the loop
          // ends.
          if (visit(nc, ny)) pending.push_back({nc, ny});
        }
      }
    }
  }
  return strokes;
}

// Rows shifted so the leftmost set column becomes column 0, to compare shapes wherever they sit.
std::vector<std::uint8_t> shifted_left(std::vector<std::uint8_t> rows) {
  // The OR of all rows has a bit for each column used anywhere, so every row moves by the same
  // distance and the shape is kept. Rows 0x18 and 0x3C combine to 0x3C, shift twice and become
  // 0x60 and 0xF0.
  std::uint8_t all = 0;
  for (auto r : rows)
    all = static_cast<std::uint8_t>(all | r);
  // A blank glyph has no bit that could ever reach 0x80, and the loop below would not end.
  if (all == 0) return rows;
  while ((all & 0x80) == 0) {
    all = static_cast<std::uint8_t>(all << 1);
    for (auto& r : rows)
      r = static_cast<std::uint8_t>(r << 1);
  }
  return rows;
}

std::vector<std::uint8_t> mirrored(std::vector<std::uint8_t> rows) {
  for (auto& r : rows) {
    std::uint8_t m = 0;
    for (int bit = 0; bit < kWidth; ++bit) {
      // Bit 0 moves to 0x80, bit 1 to 0x40 and so on, so 0xC1 becomes 0x83.
      if (r & (1 << bit)) m = static_cast<std::uint8_t>(m | (0x80 >> bit));
    }
    r = m;
  }
  return rows;
}

// Rows moved up so the first set row becomes row 0 (the rest filled with blank rows).
std::vector<std::uint8_t> shifted_up(std::vector<std::uint8_t> rows) {
  std::vector<std::uint8_t> out;
  bool started = false;
  for (auto r : rows) {
    // Once a set row has been seen, later blank rows are kept, so gaps inside the shape survive.
    started = started || r != 0;
    if (started) out.push_back(r);
  }
  // Padding to the old length keeps two results comparable when their shapes began at different
  // rows.
  out.resize(rows.size(), 0);
  return out;
}

TEST(RomFontTest, EachFontHolds256GlyphsOfItsHeight) {
  for (int height : {8, 14, 16}) {
    EXPECT_EQ(rom_font(height).size(), static_cast<std::size_t>(kGlyphs * height)) << height;
  }
}

TEST(RomFontTest, OtherHeightsHaveNoFont) {
  // The list takes in negative values, zero and the neighbours of the real heights, so a lookup
  // that rounds to the nearest font would fail.
  for (int height : {-16, -1, 0, 1, 7, 9, 12, 15, 17, 19, 32, 256}) {
    EXPECT_TRUE(rom_font(height).empty()) << height;
  }
}

class RomFontHeightTest : public ::testing::TestWithParam<int> {
 protected:
  int height() const { return GetParam(); }
  Glyph glyph(int code) const { return Glyph(height(), code); }
};

INSTANTIATE_TEST_SUITE_P(AllHeights, RomFontHeightTest, ::testing::Values(8, 14, 16),
                         [](const auto& param_info) {
                           return "Height" + std::to_string(param_info.param);
                         });

TEST_P(RomFontHeightTest, OnlyNulSpaceAndNoBreakSpaceAreBlank) {
  for (int code = 0; code < kGlyphs; ++code) {
    const bool blank_in_cp437 = code == 0x00 || code == 0x20 || code == 0xFF;
    EXPECT_EQ(glyph(code).blank(), blank_in_cp437) << std::hex << "code " << code;
  }
}

// A glyph drawn as another character (a triangle as an arrow, a letter as a line piece)
// shows up as two codes with the same picture.
TEST_P(RomFontHeightTest, EveryVisibleGlyphIsDistinct) {
  // Keyed by the rows as bytes in a hash map: a map ordered by vector<uint8_t> makes GCC 12
  // warn (-Wstringop-overread) about the memcmp inside vector's <=>, for bounds it cannot have.
  std::unordered_map<std::string, int> first_code;
  for (int code = 0; code < kGlyphs; ++code) {
    // The blank glyphs share one picture by design and are left out.
    if (glyph(code).blank()) continue;
    const std::vector<std::uint8_t> rows = glyph(code).rows();
    // emplace leaves an existing entry alone, so on a clash the entry still names the first code
    // with that picture.
    auto [it, inserted] = first_code.emplace(std::string(rows.begin(), rows.end()), code);
    EXPECT_TRUE(inserted) << std::hex << "code " << code << " looks like code " << it->second;
  }
}

struct BlockCase {
  int code;
  // The expected byte of row r in a glyph of h rows.
  std::uint8_t (*row)(int r, int h);
};

TEST_P(RomFontHeightTest, BlocksAndSpaceHaveTheirExactShape) {
  // The half blocks split at h / 2: with 14 rows, 0xDF fills rows 0 to 6 and 0xDC rows 7 to 13, so
  // the two meet without gap or overlap.
  const std::array<BlockCase, 6> cases = {{
      {0x20, [](int, int) -> std::uint8_t { return 0x00; }},
      {0xDB, [](int, int) -> std::uint8_t { return 0xFF; }},
      {0xDC, [](int r, int h) -> std::uint8_t { return r >= h / 2 ? 0xFF : 0x00; }},
      {0xDD, [](int, int) -> std::uint8_t { return 0xF0; }},
      {0xDE, [](int, int) -> std::uint8_t { return 0x0F; }},
      {0xDF, [](int r, int h) -> std::uint8_t { return r < h / 2 ? 0xFF : 0x00; }},
  }};
  for (const auto& c : cases) {
    for (int r = 0; r < height(); ++r) {
      EXPECT_EQ(glyph(c.code).row(r), c.row(r, height()))
          << std::hex << "code " << c.code << std::dec << " row " << r;
    }
  }
}

struct ShadeCase {
  int code;
  int percent;
  bool isolated_value;  // the minority pixel value, which must never touch another one
};

// Shades are judged as a wall of identical cells, so their patterns must also match up
// across cell edges.
TEST_P(RomFontHeightTest, ShadesAreEvenDithersThatTile) {
  // At 25 percent two pixels of each row are set and the set ones stand alone; at 75 percent six
  // are set and the two clear ones stand alone.
  const std::array<ShadeCase, 2> sparse = {{{0xB0, 25, true}, {0xB2, 75, false}}};
  const auto tiled_pixel = [this](const Glyph& g, int col, int r) {
    // Adding the size before the remainder keeps -1 from going negative: column -1 becomes (-1 +
    // 8) % 8 = 7, the last column of the cell to the left.
    return g.pixel((col + kWidth) % kWidth, (r + height()) % height());
  };
  for (const auto& c : sparse) {
    const Glyph g = glyph(c.code);
    for (int r = 0; r < height(); ++r) {
      EXPECT_EQ(static_cast<int>(g.columns_set_in_row(r).size()), kWidth * c.percent / 100)
          << std::hex << "code " << c.code << std::dec << " row " << r;
      for (int col = 0; col < kWidth; ++col) {
        if (g.pixel(col, r) != c.isolated_value) continue;
        // All eight neighbours are looked at, diagonals included, and those over the edge come
        // from the next tile.
        for (int dr = -1; dr <= 1; ++dr) {
          for (int dc = -1; dc <= 1; ++dc) {
            if (dr == 0 && dc == 0) continue;
            EXPECT_NE(tiled_pixel(g, col + dc, r + dr), c.isolated_value)
                << std::hex << "code " << c.code << std::dec << " pixel " << col << "," << r;
          }
        }
      }
    }
  }
  const Glyph medium = glyph(0xB1);
  for (int r = 0; r < height(); ++r) {
    for (int col = 0; col < kWidth; ++col) {
      // Comparing to the right and below is enough for a checkerboard: the wrap makes every pixel
      // the right and lower neighbour of another.
      EXPECT_NE(medium.pixel(col, r), tiled_pixel(medium, col + 1, r)) << col << "," << r;
      EXPECT_NE(medium.pixel(col, r), tiled_pixel(medium, col, r + 1)) << col << "," << r;
    }
  }
}

// The values rise with the weight of the line, so std::max can pick the heavier of two arms.
enum Stroke { kNone = 0, kSingle = 1, kDouble = 2 };

struct LineCase {
  int code;
  Stroke up, down, left, right;
};

// Short names keep the table below readable, with its arms in the order up, down, left, right.
constexpr Stroke N = kNone, S = kSingle, D = kDouble;

// The line characters of code page 437 and the arms each one has.
constexpr std::array<LineCase, 40> kLines = {{
    {0xB3, S, S, N, N}, {0xB4, S, S, S, N}, {0xB5, S, S, D, N}, {0xB6, D, D, S, N},
    {0xB7, N, D, S, N}, {0xB8, N, S, D, N}, {0xB9, D, D, D, N}, {0xBA, D, D, N, N},
    {0xBB, N, D, D, N}, {0xBC, D, N, D, N}, {0xBD, D, N, S, N}, {0xBE, S, N, D, N},
    {0xBF, N, S, S, N}, {0xC0, S, N, N, S}, {0xC1, S, N, S, S}, {0xC2, N, S, S, S},
    {0xC3, S, S, N, S}, {0xC4, N, N, S, S}, {0xC5, S, S, S, S}, {0xC6, S, S, N, D},
    {0xC7, D, D, N, S}, {0xC8, D, N, N, D}, {0xC9, N, D, N, D}, {0xCA, D, N, D, D},
    {0xCB, N, D, D, D}, {0xCC, D, D, N, D}, {0xCD, N, N, D, D}, {0xCE, D, D, D, D},
    {0xCF, S, N, D, D}, {0xD0, D, N, S, S}, {0xD1, N, S, D, D}, {0xD2, N, D, S, S},
    {0xD3, D, N, N, S}, {0xD4, S, N, N, D}, {0xD5, N, S, N, D}, {0xD6, N, D, N, S},
    {0xD7, D, D, S, S}, {0xD8, S, S, D, D}, {0xD9, S, N, S, N}, {0xDA, N, S, N, S},
}};

// A stroke crossing a cell edge: one run of pixels for a single line, two runs with a
// one-pixel gap for a double line.
void expect_edge_stroke(const std::vector<int>& pixels, Stroke kind, int code, const char* edge) {
  const auto runs = runs_of(pixels);
  SCOPED_TRACE(::testing::Message() << std::hex << "code " << code << ", " << edge << " edge");
  switch (kind) {
    case kNone:
      EXPECT_TRUE(pixels.empty());
      break;
    case kSingle:
      EXPECT_EQ(runs.size(), 1u);
      break;
    case kDouble:
      // The assertion leaves this helper when there are not two runs, so the lines below can index
      // both.
      ASSERT_EQ(runs.size(), 2u);
      // Runs ending at 2 and starting at 4 differ by 2, with only pixel 3 clear between them.
      EXPECT_EQ(runs[1].front() - runs[0].back(), 2) << "gap of one pixel";
      EXPECT_EQ(runs[0].size(), runs[1].size()) << "lines of equal width";
      break;
  }
}

TEST_P(RomFontHeightTest, LineCharactersCrossTheEdgesOfTheirArms) {
  for (const auto& line : kLines) {
    const Glyph g = glyph(line.code);
    // Row 0 and the last row are the top and bottom edges, column 0 and the last column the left
    // and right ones.
    expect_edge_stroke(g.columns_set_in_row(0), line.up, line.code, "top");
    expect_edge_stroke(g.columns_set_in_row(height() - 1), line.down, line.code, "bottom");
    expect_edge_stroke(g.rows_set_in_column(0), line.left, line.code, "left");
    expect_edge_stroke(g.rows_set_in_column(kWidth - 1), line.right, line.code, "right");
  }
}

// Frames drawn from these characters must be unbroken: a stroke leaving one cell continues at
// exactly the same rows or columns in the next.
TEST_P(RomFontHeightTest, LineCharactersJoinEveryNeighbourOfTheSameKind) {
  for (const auto& a : kLines) {
    // Each ordered pair is tried, a character with itself included, since a long line repeats one
    // cell.
    for (const auto& b : kLines) {
      const Glyph ga = glyph(a.code), gb = glyph(b.code);
      // Only arms of equal kind are compared; a single line has no need to meet a double one.
      if (a.right != kNone && a.right == b.left) {
        EXPECT_EQ(ga.rows_set_in_column(kWidth - 1), gb.rows_set_in_column(0))
            << std::hex << a.code << " beside " << b.code;
      }
      if (a.down != kNone && a.down == b.up) {
        EXPECT_EQ(ga.columns_set_in_row(height() - 1), gb.columns_set_in_row(0))
            << std::hex << a.code << " above " << b.code;
      }
    }
  }
}

TEST_P(RomFontHeightTest, SingleAndDoubleLinesAreCentred) {
  // Within half a pixel of the middle: twice the stroke's centre is within 1 of the cell's.
  const auto span_doubled = [](const std::vector<int>& v) { return v.front() + v.back(); };
  const std::array<int, 2> vertical = {0xB3, 0xBA};
  for (int code : vertical) {
    const auto cols = glyph(code).columns_set_in_row(0);
    ASSERT_FALSE(cols.empty());
    EXPECT_LE(std::abs(span_doubled(cols) - (kWidth - 1)), 1) << std::hex << code;
  }
  const std::array<int, 2> horizontal = {0xC4, 0xCD};
  for (int code : horizontal) {
    const auto rows = glyph(code).rows_set_in_column(0);
    ASSERT_FALSE(rows.empty());
    EXPECT_LE(std::abs(span_doubled(rows) - (height() - 1)), 1) << std::hex << code;
  }
  EXPECT_EQ(glyph(0xB3).columns_set_in_row(0), (std::vector<int>{3, 4}))
      << "a single vertical line sits exactly in the middle";
}

// Away from the junction every arm is a straight continuation of its edge stroke, and
// nothing is drawn where the character has no arm.
TEST_P(RomFontHeightTest, ArmsRunStraightFromTheEdgeToTheJunction) {
  const auto band = [](const std::vector<int>& v) {
    // An empty list becomes a band whose start lies after its end, so no row or column falls
    // inside it.
    return v.empty() ? std::array<int, 2>{1, 0} : std::array<int, 2>{v.front(), v.back()};
  };
  // The junction area is measured from the plain straight lines, so the test holds for each font
  // height without fixed positions.
  const auto single_rows = band(glyph(0xC4).rows_set_in_column(0));
  const auto double_rows = band(glyph(0xCD).rows_set_in_column(0));
  const auto single_cols = band(glyph(0xB3).columns_set_in_row(0));
  const auto double_cols = band(glyph(0xBA).columns_set_in_row(0));
  for (const auto& line : kLines) {
    const Glyph g = glyph(line.code);
    // The heavier arm decides how wide the junction is. A character with no arm in a direction
    // gets the narrower single band, so more of its rows or columns are checked.
    const Stroke horizontal = std::max(line.left, line.right);
    const Stroke vertical = std::max(line.up, line.down);
    const auto rows = horizontal == kDouble ? double_rows : single_rows;
    const auto cols = vertical == kDouble ? double_cols : single_cols;
    for (int r = 0; r < height(); ++r) {
      if (r >= rows[0] && r <= rows[1]) continue;
      // Rows above the junction must equal the top row and those below it the bottom row. For
      // 0xDA, which has no upper arm, the top row is blank, so all rows above the junction must be
      // blank too.
      const int edge_row = r < rows[0] ? 0 : height() - 1;
      EXPECT_EQ(g.row(r), g.row(edge_row))
          << std::hex << "code " << line.code << std::dec << " row " << r;
    }
    for (int col = 0; col < kWidth; ++col) {
      if (col >= cols[0] && col <= cols[1]) continue;
      // The same rule turned sideways: columns to the left follow column 0, those to the right the
      // last column.
      const int edge_col = col < cols[0] ? 0 : kWidth - 1;
      EXPECT_EQ(g.rows_set_in_column(col), g.rows_set_in_column(edge_col))
          << std::hex << "code " << line.code << std::dec << " column " << col;
    }
  }
}

struct StrokeCountCase {
  int code;
  int strokes;
};

// How many separate lines each junction leaves: double lines stay two lines (turning corners
// without touching), a single line crossing or capping a double one ties it together.
TEST_P(RomFontHeightTest, DoubleLinesStaySeparateLines) {
  // The double cross 0xCE leaves four separate corners. 0xCB leaves three pieces, the unbroken
  // upper line and two corners, while in 0xD7 the single line joins both double ones into one.
  const std::array<StrokeCountCase, 32> cases = {{
      {0xB3, 1}, {0xC4, 1}, {0xC5, 1}, {0xBF, 1}, {0xBA, 2}, {0xCD, 2}, {0xC9, 2}, {0xBB, 2},
      {0xC8, 2}, {0xBC, 2}, {0xCE, 4}, {0xCB, 3}, {0xCA, 3}, {0xCC, 3}, {0xB9, 3}, {0xD7, 1},
      {0xD8, 1}, {0xB5, 1}, {0xC6, 1}, {0xD1, 2}, {0xCF, 2}, {0xD2, 1}, {0xD0, 1}, {0xB6, 2},
      {0xC7, 2}, {0xB7, 1}, {0xB8, 1}, {0xBD, 1}, {0xBE, 1}, {0xD3, 1}, {0xD5, 1}, {0xD6, 1},
  }};
  for (const auto& c : cases) {
    EXPECT_EQ(stroke_count(glyph(c.code)), c.strokes) << std::hex << "code " << c.code;
  }
}

TEST_P(RomFontHeightTest, InverseSymbolsAreExactInverses) {
  const std::array<std::array<int, 2>, 2> pairs = {{{0x08, 0x07}, {0x0A, 0x09}}};
  for (auto [inverse, plain] : pairs) {
    for (int r = 0; r < height(); ++r) {
      // The complement is computed as an int, so ~0x18 has high bits set; the cast brings it back
      // to 0xE7.
      EXPECT_EQ(glyph(inverse).row(r), static_cast<std::uint8_t>(~glyph(plain).row(r)))
          << std::hex << "code " << inverse << std::dec << " row " << r;
    }
  }
}

TEST_P(RomFontHeightTest, SymmetricSymbolsMirrorOntoThemselves) {
  // Faces, card suits, bullets, circles, ♀, ☼, the arrows and triangles, ▬ and ⌂.
  const std::array<int, 21> codes = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07,
                                     0x08, 0x09, 0x0A, 0x0C, 0x0F, 0x12, 0x16,
                                     0x17, 0x18, 0x19, 0x1D, 0x1E, 0x1F, 0x7F};
  for (int code : codes) {
    const auto rows = glyph(code).rows();
    // Both sides are shifted left first, because a symbol of odd width cannot sit in the middle of
    // eight columns. 0x7C mirrors to 0x3E, and both shift to 0xF8.
    EXPECT_EQ(shifted_left(mirrored(rows)), shifted_left(rows)) << std::hex << "code " << code;
  }
}

TEST_P(RomFontHeightTest, TrianglePairsAreMirrorImages) {
  EXPECT_EQ(shifted_left(mirrored(glyph(0x10).rows())), shifted_left(glyph(0x11).rows()))
      << "► and ◄";
  auto up = glyph(0x1E).rows();
  std::vector<std::uint8_t> down_flipped(up.size());
  const auto down = glyph(0x1F).rows();
  // Reversing the order of the rows turns the picture upside down.
  for (std::size_t r = 0; r < down.size(); ++r)
    down_flipped[r] = down[down.size() - 1 - r];
  // The blank rows above the two shapes may differ in number, so both are moved to the top before
  // comparing.
  EXPECT_EQ(shifted_up(up), shifted_up(down_flipped)) << "▲ and ▼";
}

// A solid triangle widens steadily towards its base; an arrow (which the triangles must not
// be) narrows again into its shaft.
TEST_P(RomFontHeightTest, TrianglesWidenTowardsTheirBase) {
  // Measures each line of a triangle from first to last pixel. Blank margins are skipped, and a
  // line with a hole in it fails.
  const auto widths_of = [](const std::vector<std::vector<int>>& lines) {
    std::vector<int> widths;
    for (const auto& line : lines) {
      if (line.empty()) continue;
      EXPECT_EQ(runs_of(line).size(), 1u) << "solid, without holes";
      widths.push_back(line.back() - line.front() + 1);
    }
    return widths;
  };
  const auto expect_widening = [](std::vector<int> widths, bool towards_end, const char* name) {
    SCOPED_TRACE(name);
    ASSERT_GE(widths.size(), 4u);
    // Reversing puts the base last, so one rising check serves all four directions.
    if (!towards_end) widths = std::vector<int>(widths.rbegin(), widths.rend());
    for (std::size_t i = 1; i < widths.size(); ++i)
      EXPECT_GE(widths[i], widths[i - 1]);
    // Without this, a plain bar of constant width would pass as well.
    EXPECT_GE(widths.back(), widths.front() + 4);
  };
  std::vector<std::vector<int>> up_rows, down_rows, right_cols, left_cols;
  for (int r = 0; r < height(); ++r) {
    // The upright triangles are measured row by row and the sideways ones column by column, so
    // each list runs along the axis from tip to base.
    up_rows.push_back(glyph(0x1E).columns_set_in_row(r));
    down_rows.push_back(glyph(0x1F).columns_set_in_row(r));
  }
  for (int col = 0; col < kWidth; ++col) {
    right_cols.push_back(glyph(0x10).rows_set_in_column(col));
    left_cols.push_back(glyph(0x11).rows_set_in_column(col));
  }
  expect_widening(widths_of(up_rows), true, "▲ widens downwards");
  expect_widening(widths_of(down_rows), false, "▼ widens upwards");
  expect_widening(widths_of(right_cols), false, "► widens to the left");
  expect_widening(widths_of(left_cols), true, "◄ widens to the right");
}

TEST_P(RomFontHeightTest, FilledSmileyFillsTheWhiteOnesOutline) {
  const Glyph white = glyph(0x01), black = glyph(0x02);
  // The filled face must have more than one extra pixel per row on average, so a copy with a few
  // dots added does not pass.
  EXPECT_GT(black.pixel_count(), white.pixel_count() + height());
  for (int r = 0; r < height(); ++r) {
    // Both faces must be blank in the same rows, which gives them the same top and bottom.
    EXPECT_EQ(white.row(r) == 0, black.row(r) == 0) << "same height, row " << r;
    const auto white_cols = white.columns_set_in_row(r), black_cols = black.columns_set_in_row(r);
    if (white_cols.empty()) continue;
    // Only the outermost pixels are compared, since the two faces differ inside.
    EXPECT_EQ(white_cols.front(), black_cols.front()) << "same outline, row " << r;
    EXPECT_EQ(white_cols.back(), black_cols.back()) << "same outline, row " << r;
  }
}

}  // namespace
}  // namespace pcscreen::pc
