// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "host/memory_map.hpp"
#include "platform/driver_data.hpp"
#include "sound/sound_session.hpp"

namespace pcscreen::sound {
namespace {

using testing::Dac;
using testing::SoundSession;

constexpr ColourTriple kWhite{0xFC00, 0xFC00, 0xFC00};

// However many colour calls follow, and across a shutdown and a new start-up (both of which
// set the video mode), the palette registers are read once, into the driver's palette table.
TEST(PaletteRead, OnlyTheFirstColourCallReadsThePaletteRegisters) {
  SoundSession s;
  s.trace_from_here();
  s.client.get_color(3);
  s.client.set_color(16, kWhite);
  s.client.get_color(16);
  ASSERT_EQ(s.client.init(""), 0);
  s.client.set_color(0, kWhite);
  ASSERT_EQ(s.client.terminate(), 0);
  ASSERT_EQ(s.client.init(""), 0);
  s.client.get_color(15);
  s.client.set_color(7, kWhite);

  const auto reads = s.palette_calls(0x09);
  ASSERT_EQ(reads.size(), 1u);
  EXPECT_EQ(reads[0].es, host::HostMemoryMap::kDriverSegment);
  EXPECT_EQ(reads[0].dx, platform::DriverDataLayout::kPaletteTable);
  EXPECT_EQ(s.palette_calls(0x15).size(), 3u);
  EXPECT_EQ(s.palette_calls(0x10).size(), 3u);
}

// The first call of either kind reads the palette before it goes to the DAC.
TEST(PaletteRead, TheFirstCallOfEitherKindReadsThePaletteBeforeTheDac) {
  for (const bool first_is_get : {true, false}) {
    SCOPED_TRACE(first_is_get ? "FN_GET_COLOR first" : "FN_SET_COLOR first");
    SoundSession s;
    s.trace_from_here();
    if (first_is_get) {
      s.client.get_color(6);
    } else {
      s.client.set_color(6, kWhite);
    }
    const auto calls = s.all_video_calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].ax, 0x1009);
    EXPECT_EQ(calls[1].ax, first_is_get ? 0x1015 : 0x1010);
    EXPECT_EQ(calls[1].bx, 0x14);  // colour 6 uses DAC register 14h in the colour text modes
  }
}

// Palette registers changed after the first colour call are not seen: the driver keeps to
// the DAC registers the table named when it was read.
TEST(PaletteRead, PaletteRegistersChangedLaterAreNotSeen) {
  SoundSession s;
  const Dac original{0x01, 0x02, 0x03};
  const Dac elsewhere{0x3D, 0x3E, 0x3F};
  s.set_dac(0x01, original);
  s.set_dac(0x3F, elsewhere);
  ASSERT_EQ(s.client.get_color(1), (ColourTriple{0x0400, 0x0800, 0x0C00}));

  s.set_palette_register(1, 0x3F);
  ASSERT_EQ(s.dac_register_of(1), 0x3F);
  EXPECT_EQ(s.client.get_color(1), (ColourTriple{0x0400, 0x0800, 0x0C00}));
  s.client.set_color(1, ColourTriple{0x1000, 0x1400, 0x1800});
  EXPECT_EQ(s.dac(0x01), (Dac{4, 5, 6}));
  EXPECT_EQ(s.dac(0x3F), elsewhere);
}

}  // namespace
}  // namespace pcscreen::sound
