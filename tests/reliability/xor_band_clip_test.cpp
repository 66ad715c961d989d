// SPDX-License-Identifier: MIT
// FN_XOR_BAND clipped to the screen: whatever its arguments, a call touches only the bytes of
// its lines inside the 80 byte columns, and its work is bounded by the screen.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/session.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::reliability {
namespace {

struct BandScreen {
  BandScreen() : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {
    EXPECT_EQ(session.client().init("G"), 0);
  }
  pc::Vga& vga() { return *session.machine().vga(); }
  // Door operations of one band, counted in virtual time (each costs one step).
  std::uint64_t band_steps(std::uint16_t x, std::uint16_t y, std::uint16_t width,
                           std::uint16_t height) {
    const std::uint64_t before = session.machine().clock().now_ns();
    EXPECT_EQ(session.client().xor_band(x, y, width, height), 0);
    return (session.machine().clock().now_ns() - before) / pc::VirtualClock::kStepNs;
  }
  host::Session session;
};

struct HugeBand {
  std::uint16_t x, y, width, height;
  int first, last;  // pixels changed on each line of the band; first > last: none
};

class XorBandClip : public ::testing::TestWithParam<HugeBand> {};

TEST_P(XorBandClip, ChangesOnlyItsLinesInsideTheScreen) {
  const HugeBand& c = GetParam();
  BandScreen s;
  const std::uint64_t steps = s.band_steps(c.x, c.y, c.width, c.height);
  const int last_line = std::min<int>(c.y + c.height - 2, 479);
  for (int y = 0; y < 480; ++y) {
    const bool in_band = y >= c.y && y <= last_line;
    for (int x = 0; x < 640; ++x) {
      const bool changed = in_band && x >= c.first && x <= c.last;
      ASSERT_EQ(s.vga().pixel(x, y), changed ? 15 : 0) << "x " << x << " y " << y;
    }
  }
  // One read and one write per byte of at most 80 per line, and the cursor put out of the way.
  const std::uint64_t lines = static_cast<std::uint64_t>(last_line - c.y + 1);
  EXPECT_LE(steps, lines * 80 * 2 + 64);
}

INSTANTIATE_TEST_SUITE_P(
    Widths, XorBandClip,
    ::testing::Values(HugeBand{8, 100, 57859, 4, 8, 639},    // about 7000 bytes a line asked for
                      HugeBand{0, 0, 65535, 3, 0, 8},        // x + width + 1 wraps to 0
                      HugeBand{600, 10, 300, 3, 600, 639},   // runs off the right edge
                      HugeBand{632, 10, 0, 3, 632, 639},     // the last byte, n of 0
                      HugeBand{640, 10, 100, 3, 1, 0},       // starts past the right edge
                      HugeBand{65000, 10, 8000, 10, 1, 0},   // far past it
                      HugeBand{0, 470, 639, 32767, 0, 632},  // down to the last line
                      HugeBand{16, 0, 65000, 32767, 16, 639}));

// A huge band costs about as much as a full-screen one, not as much as its arguments say.
TEST(XorBandClip, WorkIsBoundedByTheScreen) {
  BandScreen s;
  const std::uint64_t full = s.band_steps(0, 0, 639, 481);
  const std::uint64_t huge = s.band_steps(0, 0, 57859, 32767);
  EXPECT_LE(huge, full + 2 * 480 * 2);
  EXPECT_LE(huge, 480u * 80 * 2 + 64);
}

}  // namespace
}  // namespace pcscreen::reliability
