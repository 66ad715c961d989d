// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "display/attributes.hpp"

namespace pcscreen::display {
namespace {

// The attribute word with the given background and foreground fields and low byte.
constexpr std::uint16_t word(unsigned background, unsigned foreground, unsigned low = 0) {
  // Fields are not masked, so callers must keep both colours within 0 to 15 and low within a byte;
  // word(2, 1, 0x08) gives 0x2108.
  return static_cast<std::uint16_t>((background << 12) | (foreground << 8) | low);
}

// Rows: background AND 3 (0 plain, 0 underlined, 1, 2, 3); columns: foreground AND 3.
constexpr std::uint8_t kMonoExpected[5][4] = {
    {0x00, 0x07, 0x0F, 0x07}, {0x01, 0x01, 0x09, 0x07}, {0x70, 0x77, 0x7F, 0x77},
    {0xF0, 0xF7, 0xFF, 0xF7}, {0x70, 0x77, 0x7F, 0x77},
};

// The table has five rows for four backgrounds because background 0 appears twice, plain and
// underlined.
TEST(MonoMapper, MapsEveryBackgroundAndForegroundPair) {
  for (unsigned row = 0; row < 5; ++row) {
    // Rows 0 and 1 both mean background 0; from there row 2 is background 1, up to row 4 for
    // background 3.
    const unsigned background = row == 0 ? 0 : row - 1;
    const unsigned underline = row == 1 ? 0x08 : 0x00;
    for (unsigned foreground = 0; foreground < 4; ++foreground) {
      EXPECT_EQ(mono_mapper(word(background, foreground, underline)),
                kMonoExpected[row][foreground])
          << "background " << background << " foreground " << foreground << " underline "
          << underline;
    }
  }
}

// Compares the mapper with itself, with and without the underline bit. Background 0 is left out
// because there the bit does matter: foreground 1 gives 0x07 plain but 0x01 underlined.
TEST(MonoMapper, UnderlineShowsOnlyOnBlackBackground) {
  for (unsigned background = 1; background < 4; ++background) {
    for (unsigned foreground = 0; foreground < 4; ++foreground) {
      EXPECT_EQ(mono_mapper(word(background, foreground, 0x08)),
                mono_mapper(word(background, foreground)));
    }
  }
}

// Sets bits the mapper must ignore, which the table test above leaves clear. For example, 0x4500
// must map like 0x0100, since 4 AND 3 is 0 and 5 AND 3 is 1.
TEST(MonoMapper, ReadsOnlyTheLowTwoBitsOfEachColourAndTheUnderline) {
  struct Case {
    std::uint16_t attribute;
    std::uint8_t expected;
  };
  const Case cases[] = {
      {0x4500, 0x07},  // background 4 -> 0, foreground 5 -> 1
      {0xE600, 0xFF},  // background 14 -> 2, foreground 6 -> 2
      {0xC708, 0x07},  // background 12 -> 0, underlined, foreground 7 -> 3
      {0x00F7, 0x00},  // bits 0-2 and 4-7 other than underline change nothing
      {0x02F7, 0x0F},  // the same around foreground 2
      {0x02FF, 0x09},  // with the underline bit as well: foreground 2 underlined
      {0x7B00, 0x77},  // background 7 -> 3, foreground 11 -> 3
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mono_mapper(c.attribute), c.expected) << std::hex << c.attribute;
  }
}

// Rows: background AND 3; columns: foreground AND 3.
constexpr std::uint8_t kBwExpected[4][4] = {
    {0x00, 0x07, 0x0F, 0x00},
    {0x70, 0x77, 0x7F, 0x70},
    {0xF0, 0xF7, 0xFF, 0xF0},
    {0x00, 0x07, 0x0F, 0x00},
};

// Runs over all 256 colour pairs, so the upper two bits of each field are shown to have no effect:
// background 7 with foreground 6 reduces to 3 and 2, giving 0x0F. Unlike in the monochrome table,
// background 3 acts as 0 here, and so does foreground 3.
TEST(BwMapper, MapsEveryFieldValueThroughItsLowTwoBits) {
  for (unsigned background = 0; background < 16; ++background) {
    for (unsigned foreground = 0; foreground < 16; ++foreground) {
      // The low byte must not matter at all, so the bit that underlines in mono_mapper is tried
      // alone and with every other bit set.
      for (unsigned low : {0x00u, 0x08u, 0xFFu}) {
        EXPECT_EQ(bw_mapper(word(background, foreground, low)),
                  kBwExpected[background & 3][foreground & 3])
            << "background " << background << " foreground " << foreground << " low " << low;
      }
    }
  }
}

// Both mappers keep all four bits of each colour, so the result is simply the high byte of the
// attribute: background 1 with foreground 14 gives 0x1E whatever the low byte holds.
TEST(ColourAndDirectMappers, GiveBackgroundTimesSixteenPlusForeground) {
  for (unsigned background = 0; background < 16; ++background) {
    for (unsigned foreground = 0; foreground < 16; ++foreground) {
      for (unsigned low : {0x00u, 0x08u, 0x5Au, 0xFFu}) {
        const std::uint16_t attribute = word(background, foreground, low);
        // The largest value is 15 * 16 + 15 = 255, so the cast loses nothing.
        const auto expected = static_cast<std::uint8_t>(background * 16 + foreground);
        EXPECT_EQ(colour_mapper(attribute), expected) << std::hex << attribute;
        EXPECT_EQ(direct_mapper(attribute), expected) << std::hex << attribute;
      }
    }
  }
}

}  // namespace
}  // namespace pcscreen::display
