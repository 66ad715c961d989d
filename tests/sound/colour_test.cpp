// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pcscreen/function_codes.hpp"
#include "sound/sound_session.hpp"

namespace pcscreen::sound {
namespace {

using testing::Dac;
using testing::SoundSession;

// Colour 7 is DAC register 07h in the colour text modes. The intensities move from channel to
// channel between cases, so that a channel taken from the wrong register shows.
TEST(GetColor, ReportsEachIntensityInBits10To15) {
  struct Case {
    Dac dac;
    ColourTriple reported;
  };
  const std::vector<Case> cases{
      {{0, 0, 0}, {0x0000, 0x0000, 0x0000}},          {{63, 1, 0}, {0xFC00, 0x0400, 0x0000}},
      {{0, 63, 1}, {0x0000, 0xFC00, 0x0400}},         {{1, 0, 63}, {0x0400, 0x0000, 0xFC00}},
      {{0x2A, 0x15, 0x20}, {0xA800, 0x5400, 0x8000}},
  };
  SoundSession s;
  ASSERT_EQ(s.dac_register_of(7), 0x07);
  for (const Case& c : cases) {
    s.set_dac(0x07, c.dac);
    EXPECT_EQ(s.client.get_color(7), c.reported) << ::testing::PrintToString(c.dac);
    EXPECT_EQ(s.client.status(), 0);
  }
}

// Bits 0 to 9 of each component are dropped: 03FFh is intensity 0, FFFFh is 63.
TEST(SetColor, TakesBits10To15OfEachComponent) {
  struct Case {
    ColourTriple written;
    Dac dac;
  };
  const std::vector<Case> cases{
      {{0x03FF, 0xFFFF, 0x0400}, {0, 63, 1}},
      {{0xFFFF, 0x07FF, 0x03FF}, {63, 1, 0}},
      {{0x0400, 0x03FF, 0xFC00}, {1, 0, 63}},
      {{0x8000, 0x7FFF, 0xA9FF}, {32, 31, 42}},
  };
  SoundSession s;
  for (const Case& c : cases) {
    EXPECT_EQ(s.client.set_color(7, c.written), 0);
    EXPECT_TRUE(s.client.out_untouched()) << "the record is only read";
    EXPECT_EQ(s.dac(0x07), c.dac) << ::testing::PrintToString(c.written);
  }
}

// Setting then reading the same colour gives back each component with bits 0 to 9 cleared, for
// attribute colours and the border alike.
TEST(SetColor, ReadsBackWithTheLowBitsCleared) {
  const std::vector<ColourTriple> written{
      {0xFFFF, 0x0000, 0x1234}, {0x03FF, 0xFC00, 0x8001}, {0x5555, 0xAAAA, 0x0401}};
  SoundSession s;
  for (const std::uint16_t index : {0, 5, 6, 15, 16}) {
    for (const ColourTriple& c : written) {
      s.client.set_color(index, c);
      const ColourTriple expected{static_cast<std::uint16_t>(c.red & 0xFC00),
                                  static_cast<std::uint16_t>(c.green & 0xFC00),
                                  static_cast<std::uint16_t>(c.blue & 0xFC00)};
      EXPECT_EQ(s.client.get_color(index), expected)
          << "index " << index << ", " << ::testing::PrintToString(c);
    }
  }
}

// Index 16 is the border: the DAC register the overscan register names.
TEST(SetColor, IndexSixteenIsTheBordersDacRegister) {
  SoundSession s;
  s.set_overscan(0x3E);
  s.set_dac(0x3E, {0x11, 0x22, 0x33});
  const auto before = s.whole_dac();

  EXPECT_EQ(s.client.get_color(16), (ColourTriple{0x4400, 0x8800, 0xCC00}));
  s.client.set_color(16, ColourTriple{0x0400, 0x0800, 0x0C00});
  auto expected = before;
  expected[0x3E] = {1, 2, 3};
  EXPECT_EQ(s.whole_dac(), expected) << "only the border's register changes";
}

// The overscan register holds all eight bits, so the border can name a DAC register past 7Fh;
// the table's byte goes to BX as an unsigned number, BH 0.
TEST(SetColor, ABorderRegisterPast7FhIsPassedUnsigned) {
  SoundSession s;
  s.set_overscan(0xC5);
  s.set_dac(0xC5, {0x0A, 0x0B, 0x0C});
  s.trace_from_here();

  EXPECT_EQ(s.client.get_color(16), (ColourTriple{0x2800, 0x2C00, 0x3000}));
  s.client.set_color(16, ColourTriple{0x0400, 0x0800, 0x0C00});
  EXPECT_EQ(s.dac(0xC5), (Dac{1, 2, 3}));
  const auto reads = s.palette_calls(0x15);
  const auto sets = s.palette_calls(0x10);
  ASSERT_EQ(reads.size(), 1u);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(reads[0].bx, 0x00C5);
  EXPECT_EQ(sets[0].bx, 0x00C5);
}

// Two palette registers on one DAC register: setting the colour through one index changes what
// both attribute colours show.
TEST(SetColor, TwoColoursOnOneDacRegisterChangeTogether) {
  SoundSession s;
  s.set_palette_register(9, 0x01);
  ASSERT_EQ(s.dac_register_of(9), s.dac_register_of(1));
  const ColourTriple pink{0xFC00, 0x8000, 0xA000};

  s.client.set_color(9, pink);
  EXPECT_EQ(s.client.get_color(1), pink);
  EXPECT_EQ(s.machine.vga()->rgb_of_attribute_colour(1),
            s.machine.vga()->rgb_of_attribute_colour(9));
  EXPECT_EQ(s.dac(0x01), (Dac{63, 32, 40}));
}

// An index past the border names no colour and a null pointer no record: the call does nothing,
// not even the first reading of the palette, which then waits for a call that names a colour.
TEST(ColourCalls, NoColourOrNoRecordDoesNothing) {
  struct Case {
    std::uint16_t index;
    bool null_record;
  };
  const std::vector<Case> cases{{17, false},     {0x20, false}, {0x100, false},
                                {0xFFFF, false}, {3, true},     {16, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << (c.null_record ? ", null" : ""));
    SoundSession s;
    const auto dac_before = s.whole_dac();
    s.trace_from_here();
    if (c.null_record) {
      EXPECT_EQ(s.client.call(std::vector<std::uint16_t>{FN_GET_COLOR, c.index, 0, 0}), 0);
      EXPECT_EQ(s.client.call(std::vector<std::uint16_t>{FN_SET_COLOR, c.index, 0, 0}), 0);
    } else {
      s.client.get_color(c.index);
      EXPECT_TRUE(s.client.out_untouched());
      EXPECT_EQ(s.client.set_color(c.index, ColourTriple{0xFC00, 0xFC00, 0xFC00}), 0);
    }
    EXPECT_TRUE(s.all_video_calls().empty());
    EXPECT_EQ(s.whole_dac(), dac_before);

    s.client.get_color(2);
    EXPECT_EQ(s.palette_calls(0x09).size(), 1u);
  }
}

}  // namespace
}  // namespace pcscreen::sound
