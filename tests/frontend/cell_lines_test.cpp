// SPDX-License-Identifier: MIT
#include "frontend/render/paint/cell_lines.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace pcscreen::frontend {
namespace {

constexpr Rgb kForeground{0xFC, 0x54, 0x12};
constexpr Rgb kBackground{0x00, 0xA8, 0x7E};
constexpr std::ptrdiff_t kStride = 40;  // room for a painter's 32-byte stores
constexpr std::uint8_t kUntouched = 0x5A;

struct CellCase {
  bool nine;
  bool ninth_repeats;
  int underline;
};

void PrintTo(const CellCase& c, std::ostream* os) {
  *os << (c.nine ? "nine" : "eight") << " dots, ninth " << (c.ninth_repeats ? "repeats" : "blank")
      << ", underline " << c.underline;
}

// Every glyph row 00h-FFh, 16 rows to a glyph, of which the font holds 14 (two blank below).
std::vector<std::uint8_t> all_rows() {
  std::vector<std::uint8_t> rows(256);
  for (int i = 0; i < 256; ++i)
    rows[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i * 37 + 11);
  return rows;
}

class CellLinePainters : public testing::TestWithParam<CellCase> {};

// Each dot is the foreground where the glyph (or the underline, or the repeated eighth dot)
// sets it and the background elsewhere, the same for the portable painter, with and without
// spilling, and those of every path, with the second scan lines of a double scan and without;
// without spilling nothing past the cell's bytes is written.
TEST_P(CellLinePainters, PaintTheDotsOfTheGlyph) {
  const CellCase& c = GetParam();
  const std::vector<std::uint8_t> rows = all_rows();
  const CellColours colours(kForeground, kBackground);
  const int width = c.nine ? 9 : 8;
  // The painter of every path this processor runs, whichever PCSCREEN_SIMD chose for the run.
  std::vector<CellLinePainter> painters = {paint_cell_lines_portable, cell_line_painter().paint};
  for (const simd::Path path : simd::kAllPaths) {
    if (path > simd::best_path_of_processor()) break;
    const CellPainterChoice choice = cell_line_painter_for(path);
    EXPECT_LE(choice.path, path);
    painters.push_back(choice.paint);
  }
  constexpr std::ptrdiff_t kTwin = 16 * kStride;  // the second scan lines below the first
  for (std::size_t first = 0; first + 16 <= rows.size(); first += 16) {
    for (const std::ptrdiff_t twin : {std::ptrdiff_t{0}, kTwin}) {
      const CellLines cell{&rows[first],    14,          16,       c.nine,
                           c.ninth_repeats, c.underline, &colours, twin};
      for (const CellLinePainter painter : painters) {
        for (const bool spill : {false, true}) {
          std::vector<std::uint8_t> out(32 * kStride, kUntouched);
          painter(cell, out.data(), kStride, spill);
          for (int line = 0; line < 32; ++line) {
            const bool painted = line < 16 || twin != 0;
            const int glyph_line = line % 16;
            const unsigned glyph =
                glyph_line < 14 ? rows[first + static_cast<std::size_t>(glyph_line)] : 0u;
            for (int dot = 0; painted && dot < width; ++dot) {
              bool lit =
                  dot < 8 ? ((glyph >> (7 - dot)) & 1u) != 0 : c.ninth_repeats && (glyph & 1u) != 0;
              if (glyph_line == c.underline) lit = true;
              const Rgb expected = lit ? kForeground : kBackground;
              const std::uint8_t* pixel = &out[static_cast<std::size_t>(line * kStride + 3 * dot)];
              ASSERT_EQ(pixel[0], expected.r)
                  << "glyph row " << first + glyph_line << " line " << line << " dot " << dot;
              ASSERT_EQ(pixel[1], expected.g);
              ASSERT_EQ(pixel[2], expected.b);
            }
            // Nothing past the cell's bytes without spilling, nothing at all on lines that are
            // not the cell's.
            if (!spill || !painted) {
              for (int byte = painted ? 3 * width : 0; byte < kStride; ++byte)
                ASSERT_EQ(out[static_cast<std::size_t>(line * kStride + byte)], kUntouched)
                    << "line " << line << " byte " << byte;
            }
          }
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cells, CellLinePainters,
                         testing::Values(CellCase{false, false, -1}, CellCase{true, false, -1},
                                         CellCase{true, true, -1}, CellCase{true, false, 13},
                                         CellCase{false, false, 15}, CellCase{true, true, 0}));

// A row of cells painted in one call is the cells painted one after the other, each spilling
// into the next but the last, which ends exactly at its own bytes: on every path, 8 and 9
// dots, with and without the double scan's second lines.
TEST(CellRowPainters, PaintTheCellsOneAfterTheOther) {
  const std::vector<std::uint8_t> rows = all_rows();
  const CellColours blue(kForeground, kBackground), red(kBackground, kForeground);
  constexpr int kCells = 5;
  constexpr std::ptrdiff_t kRowStride = 200;  // room for five 27-byte cells and more
  for (const bool nine : {false, true}) {
    const std::ptrdiff_t advance = nine ? 27 : 24;
    for (const std::ptrdiff_t twin : {std::ptrdiff_t{0}, 16 * kRowStride}) {
      std::vector<CellLines> cells;
      for (int c = 0; c < kCells; ++c) {
        cells.push_back({&rows[static_cast<std::size_t>(16 * (c * 7 % 16))], c == 2 ? 9 : 14, 16,
                         nine, c == 3, c == 1 ? 13 : -1, c % 2 == 0 ? &blue : &red, twin});
      }
      std::vector<std::uint8_t> expected(32 * kRowStride, kUntouched);
      for (int c = 0; c < kCells; ++c) {
        paint_cell_lines_portable(cells[static_cast<std::size_t>(c)], expected.data() + c * advance,
                                  kRowStride, c + 1 < kCells);
      }
      for (const simd::Path path : simd::kAllPaths) {
        if (path > simd::best_path_of_processor()) break;
        std::vector<std::uint8_t> out(32 * kRowStride, kUntouched);
        cell_line_painter_for(path).paint_row(cells.data(), kCells, out.data(), advance,
                                              kRowStride);
        EXPECT_EQ(out, expected) << simd::path_name(path) << (nine ? ", nine dots" : ", eight")
                                 << (twin != 0 ? ", double scan" : "");
      }
    }
  }
}

struct SourceRowCase {
  bool nine;
  bool line_graphics;
  int lines;  // of the font's 16 a glyph
  bool twin;
};

void PrintTo(const SourceRowCase& c, std::ostream* os) {
  *os << (c.nine ? "nine" : "eight") << " dots, line graphics " << (c.line_graphics ? "on" : "off")
      << ", " << c.lines << " lines" << (c.twin ? ", double scan" : "");
}

class SourceRowPainters : public testing::TestWithParam<SourceRowCase> {};

// A row painted straight from the frame's cells is the same row painted from each cell's
// glyph, line characters, underline and colours worked out beforehand: on every path, for
// characters on both sides of the line characters' range and attributes with and without an
// underline.
TEST_P(SourceRowPainters, PaintWhatTheCellsDescribe) {
  const SourceRowCase& c = GetParam();
  constexpr int kGlyphBytes = 16;
  std::vector<std::uint8_t> font(256 * kGlyphBytes);
  for (std::size_t i = 0; i < font.size(); ++i)
    font[i] = static_cast<std::uint8_t>(i * 131 + 7);
  std::vector<CellColours> colours(256);
  std::vector<std::int8_t> underline(256, -1);
  for (int a = 0; a < 256; ++a) {
    const auto level = static_cast<std::uint8_t>(a);
    colours[static_cast<std::size_t>(a)] =
        CellColours({level, static_cast<std::uint8_t>(255 - a), 0x40}, {0x11, level, 0x99});
  }
  underline[0x01] = 3;
  underline[0x09] = static_cast<std::int8_t>(c.lines - 1);
  underline[0x71] = static_cast<std::int8_t>(c.lines);  // below the lines painted: not shown
  const std::vector<std::uint16_t> cells = {0x0741, 0x01BF, 0x09C0, 0x1EC5, 0x71DF, 0x4FE0,
                                            0x0100, 0x70FF, 0x09DA, 0x07B3, 0x1FC4};
  const int count = static_cast<int>(cells.size());
  const std::ptrdiff_t advance = c.nine ? 27 : 24;
  constexpr std::ptrdiff_t kRowStride = 12 * 27 + 32;
  const std::ptrdiff_t stride = c.twin ? 2 * kRowStride : kRowStride;
  const std::ptrdiff_t twin = c.twin ? kRowStride : 0;

  std::vector<CellLines> described;
  for (const std::uint16_t value : cells) {
    const unsigned code = value & 0xFFu, attribute = value >> 8;
    described.push_back({&font[code * kGlyphBytes], kGlyphBytes, c.lines, c.nine,
                         c.nine && c.line_graphics && code >= 0xC0 && code <= 0xDF,
                         underline[attribute], &colours[attribute], twin});
  }
  std::vector<std::uint8_t> expected(static_cast<std::size_t>(32 * kRowStride), kUntouched);
  paint_cell_row_portable(described.data(), count, expected.data(), advance, stride);

  const CellRowSource source{cells.data(),   font.data(),      kGlyphBytes,
                             colours.data(), underline.data(), c.lines,
                             c.nine,         c.line_graphics,  twin};
  for (const simd::Path path : simd::kAllPaths) {
    if (path > simd::best_path_of_processor()) break;
    std::vector<std::uint8_t> out(expected.size(), kUntouched);
    cell_line_painter_for(path).paint_source_row(source, count, out.data(), advance, stride);
    EXPECT_EQ(out, expected) << simd::path_name(path);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SourceRowPainters,
    testing::Values(SourceRowCase{true, true, 16, false}, SourceRowCase{true, false, 16, false},
                    SourceRowCase{false, true, 14, false}, SourceRowCase{true, true, 8, true},
                    SourceRowCase{false, false, 8, true}, SourceRowCase{true, true, 1, false}));

}  // namespace
}  // namespace pcscreen::frontend
