// SPDX-License-Identifier: MIT
#include "screen/image_compare.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace pcscreen::screen {
namespace {

struct CompareCase {
  std::size_t bytes;
  std::vector<std::size_t> changed;  // offsets where the second image differs
};

void PrintTo(const CompareCase& c, std::ostream* os) {
  *os << c.bytes << " bytes, " << c.changed.size() << " changed";
}

// The searches of every path this processor runs, whichever PCSCREEN_SIMD chose for the run.
std::vector<ImageSearch> searches_of_this_processor() {
  std::vector<ImageSearch> searches;
  for (const simd::Path path : simd::kAllPaths) {
    if (path > simd::best_path_of_processor()) break;
    searches.push_back(image_search_for(path));
    EXPECT_LE(searches.back().path, path);
  }
  return searches;
}

class ImageCompare : public testing::TestWithParam<CompareCase> {};

// The wide compares that the refresh uses find the same bytes as the plain loops and as a
// byte-by-byte search, at every distance from the block edges they work in.
TEST_P(ImageCompare, FindsTheFirstAndLastDifferingBytes) {
  const CompareCase& c = GetParam();
  // One spare byte before and after, unequal, that no search may look at.
  std::vector<std::uint8_t> a(c.bytes + 2, 0x20), b(c.bytes + 2, 0x20);
  a.front() = 1;
  a.back() = 1;
  for (std::size_t i = 1; i <= c.bytes; ++i)
    a[i] = b[i] = static_cast<std::uint8_t>(i * 7);
  for (std::size_t at : c.changed)
    b[at + 1] ^= 0x40;
  std::size_t first = c.bytes, last = c.bytes;
  for (std::size_t i = 0; i < c.bytes; ++i) {
    if (a[i + 1] != b[i + 1]) {
      if (first == c.bytes) first = i;
      last = i;
    }
  }
  const std::uint8_t* x = a.data() + 1;
  const std::uint8_t* y = b.data() + 1;
  EXPECT_EQ(first_difference(x, y, c.bytes), first);
  EXPECT_EQ(last_difference(x, y, c.bytes), last);
  EXPECT_EQ(first_difference_portable(x, y, c.bytes), first);
  EXPECT_EQ(last_difference_portable(x, y, c.bytes), last);
  for (const ImageSearch& search : searches_of_this_processor()) {
    EXPECT_EQ(search.first(x, y, c.bytes), first) << simd::path_name(search.path);
    EXPECT_EQ(search.last(x, y, c.bytes), last) << simd::path_name(search.path);
  }
  EXPECT_EQ(same_bytes(x, y, c.bytes), c.changed.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCompare,
    testing::Values(CompareCase{0, {}}, CompareCase{1, {}}, CompareCase{1, {0}},
                    CompareCase{7, {6}}, CompareCase{31, {0, 30}}, CompareCase{63, {62}},
                    CompareCase{64, {63}}, CompareCase{65, {64}}, CompareCase{200, {100}},
                    CompareCase{4000, {}}, CompareCase{4000, {0}}, CompareCase{4000, {3999}},
                    CompareCase{4000, {2001, 2002}}, CompareCase{4000, {255, 256, 3744}},
                    CompareCase{8000, {4001}}, CompareCase{6600, {127, 6599}},
                    CompareCase{4000, {3968, 3969}}, CompareCase{4000, {1023}},
                    CompareCase{4000, {1024}}, CompareCase{2048, {}}, CompareCase{2048, {2047}},
                    CompareCase{3072, {1024, 2047}}, CompareCase{1024, {0}},
                    CompareCase{5000, {2975}}));

// The wide compares start at an edge of the first image's cache lines: wherever the two
// images lie against those edges, the answers are the same as a byte-by-byte search's.
TEST(ImageCompareAlignment, EveryPlaceOfTheImagesGivesTheSameAnswer) {
  constexpr std::size_t kBytes = 4000;
  alignas(64) static std::uint8_t a[kBytes + 128], b[kBytes + 128];
  for (std::size_t offset = 0; offset < 64; ++offset) {
    const std::size_t other = (offset * 5 + 17) % 64;  // the second image on another edge
    for (const std::size_t changed :
         {kBytes, std::size_t{0}, std::size_t{1}, std::size_t{62}, std::size_t{63}, std::size_t{64},
          std::size_t{127}, std::size_t{2000}, std::size_t{3936}, std::size_t{3998},
          std::size_t{3999}}) {
      std::uint8_t* x = a + offset;
      std::uint8_t* y = b + other;
      for (std::size_t i = 0; i < kBytes; ++i)
        x[i] = y[i] = static_cast<std::uint8_t>(i * 13);
      if (changed < kBytes) y[changed] ^= 0x08;
      for (const ImageSearch& search : searches_of_this_processor()) {
        EXPECT_EQ(search.first(x, y, kBytes), changed)
            << simd::path_name(search.path) << " " << offset << " " << changed;
        EXPECT_EQ(search.last(x, y, kBytes), changed)
            << simd::path_name(search.path) << " " << offset << " " << changed;
      }
    }
  }
}

struct CellsCase {
  std::size_t cells;
  std::vector<std::size_t> same;  // the cells left equal; every other one differs
};

void PrintTo(const CellsCase& c, std::ostream* os) {
  *os << c.cells << " cells, " << c.same.size() << " the same";
}

class DifferingCells : public testing::TestWithParam<CellsCase> {};

// The length of a run of changed cells: the first cell equal in both images, whichever of its
// two bytes the others differ in (the character, the attribute, or both; by one bit or many).
TEST_P(DifferingCells, EndAtTheFirstCellThatIsTheSame) {
  const CellsCase& c = GetParam();
  std::vector<std::uint8_t> a(2 * c.cells + 2), b(2 * c.cells + 2);
  for (std::size_t i = 0; i < a.size(); ++i)
    a[i] = b[i] = static_cast<std::uint8_t>(i * 11 + 3);
  for (std::size_t k = 0; k < c.cells; ++k) {
    if (std::find(c.same.begin(), c.same.end(), k) != c.same.end()) continue;
    switch (k % 4) {
      case 0:
        b[2 * k] ^= 0x01;  // the character, by its lowest bit
        break;
      case 1:
        b[2 * k + 1] ^= 0x80;  // the attribute, by its highest bit
        break;
      case 2:
        b[2 * k] ^= 0xFF;
        b[2 * k + 1] ^= 0x01;
        break;
      default:
        b[2 * k + 1] ^= 0x01;
        break;
    }
  }
  b[2 * c.cells] ^= 0x10;  // a changed cell beyond the last, which no search may count
  std::size_t expected = c.cells;
  for (std::size_t k = 0; k < c.cells; ++k) {
    if (a[2 * k] == b[2 * k] && a[2 * k + 1] == b[2 * k + 1]) {
      expected = k;
      break;
    }
  }
  EXPECT_EQ(differing_cells_portable(a.data(), b.data(), c.cells), expected);
  for (const ImageSearch& search : searches_of_this_processor()) {
    EXPECT_EQ(search.differing_cells(a.data(), b.data(), c.cells), expected)
        << simd::path_name(search.path);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, DifferingCells,
                         testing::Values(CellsCase{0, {}}, CellsCase{1, {}}, CellsCase{1, {0}},
                                         CellsCase{3, {2}}, CellsCase{4, {3}}, CellsCase{5, {4}},
                                         CellsCase{5, {}}, CellsCase{15, {14}}, CellsCase{16, {15}},
                                         CellsCase{16, {}}, CellsCase{17, {16}}, CellsCase{31, {}},
                                         CellsCase{40, {0}}, CellsCase{80, {}}, CellsCase{80, {79}},
                                         CellsCase{80, {33, 34}}, CellsCase{80, {3, 70}},
                                         CellsCase{80, {17, 18, 19}}, CellsCase{2000, {1999}},
                                         CellsCase{2000, {1024, 1500}}));

}  // namespace
}  // namespace pcscreen::screen
