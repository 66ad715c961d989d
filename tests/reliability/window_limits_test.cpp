// SPDX-License-Identifier: MIT
// Faults the driver-call fuzzer found in the windows: a record size that wrapped in 16 bits,
// and pixel work that grew with a planes count past the screen's four planes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/session.hpp"
#include "pc/video/vga.hpp"
#include "pcscreen/records.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::reliability {
namespace {

using Layout = WindowRecordLayout;

struct Windows {
  explicit Windows(pc::Adapter adapter = pc::Adapter::kVgaColour)
      : session(pc::MachineConfig::profile(adapter)), m(session.machine()), c(session.client()) {}

  // Memory after a block of `size` bytes, where a record that keeps to its size never writes.
  std::vector<std::uint8_t> after(FarPtr block, std::uint32_t size, std::uint32_t bytes) {
    std::vector<std::uint8_t> out(bytes);
    for (std::uint32_t i = 0; i < bytes; ++i)
      out[i] = m.memory().read8(block.plus(size + i).linear());
    return out;
  }
  std::uint64_t steps() { return m.clock().now_ns() / pc::VirtualClock::kStepNs; }

  host::Session session;
  pc::Machine& m;
  host::Client& c;
};

struct Oversized {
  std::uint16_t width, height;
};

class MeasureOverflow : public ::testing::TestWithParam<Oversized> {};

// The reported size is what the open writes: a window whose record would pass 64 KiB gets the
// bare record of 26 bytes and keeps no cells.
TEST_P(MeasureOverflow, TheOpenStaysInsideTheReportedSize) {
  const Oversized& o = GetParam();
  Windows w;
  ASSERT_EQ(w.c.init(""), 0);
  const std::uint32_t size = w.c.measure_window(2, 1, o.width, o.height, 0);
  EXPECT_EQ(size, 26u);
  const FarPtr record = w.session.host().program_alloc(size + 64);
  for (std::uint32_t i = 0; i < size + 64; ++i)
    w.m.memory().write8(record.plus(i).linear(), 0xEE);
  const std::vector<std::uint8_t> beyond = w.after(record, size, 64);
  ASSERT_EQ(w.c.open_window(record, 0x1700), 0);
  EXPECT_EQ(w.after(record, size, 64), beyond);
  EXPECT_EQ(w.m.memory().read16(record.plus(Layout::kSaveBytes).linear()), 0);
  EXPECT_EQ(w.c.swap_window(record), 0);
  EXPECT_EQ(w.c.close_window(record), 0);
  EXPECT_EQ(w.after(record, size, 64), beyond);
  EXPECT_EQ(w.c.terminate(), 0);
  EXPECT_TRUE(w.session.host().errors().empty());
  EXPECT_EQ(w.session.host().live_blocks(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, MeasureOverflow,
                         ::testing::Values(Oversized{7, 0x7FFF}, Oversized{256, 128},
                                           Oversized{0x7FFF, 0x7FFF}, Oversized{182, 180}));

// Below the limit nothing changes: the largest record that fits is measured exactly.
TEST(MeasureOverflow, ARecordThatFitsKeepsItsCells) {
  Windows w;
  ASSERT_EQ(w.c.init(""), 0);
  // 181 x 181 x 2 + 26 = 65548 does not fit; 180 x 181 x 2 + 26 = 65186 does.
  EXPECT_EQ(w.c.measure_window(0, 0, 180, 181, 0), 180u * 181 * 2 + 26);
  EXPECT_EQ(w.c.measure_window(0, 0, 80, 25, 0), 80u * 25 * 2 + 26);
}

// A graphics window whose planes count names more planes than the screen has draws and saves
// the four it has, in the same time as four would take, and shows what four would show.
TEST(PlanesPastFour, DrawImageWorkAndPicturesAreThoseOfFourPlanes) {
  std::vector<std::vector<std::uint8_t>> pictures;
  std::vector<std::uint64_t> costs;
  for (const std::uint16_t planes : {4, 12, 40}) {
    Windows w;
    ASSERT_EQ(w.c.init("G"), 0);
    const FarPtr record = w.session.host().program_alloc(w.c.measure_window(10, 4, 20, 10, planes));
    ASSERT_EQ(w.c.open_window(record, 0x1700), 0);
    ASSERT_EQ(w.c.swap_window(record), 0);
    // One image line holds `planes` plane rows of 18 bytes; only the first four differ from 0.
    const std::uint16_t stride = 18;
    const FarPtr image = w.session.host().program_alloc(stride * planes * 2u * 19u);
    for (std::uint32_t line = 0; line < 2u * 19u; ++line)
      for (std::uint32_t p = 0; p < planes; ++p)
        for (std::uint32_t b = 0; b < stride; ++b)
          w.m.memory().write8(image.plus((line * planes + p) * stride + b).linear(),
                              p < 4 ? static_cast<std::uint8_t>(line * 7 + p * 31 + b) : 0x5A);
    const std::uint64_t before = w.steps();
    ASSERT_EQ(w.c.draw_image(0, 0, stride, 2, image), 0);
    costs.push_back(w.steps() - before);
    std::vector<std::uint8_t> picture;
    for (unsigned p = 0; p < 4; ++p)
      for (std::uint16_t o = 0; o < 80 * 480; ++o)
        picture.push_back(w.m.vga()->plane_byte(p, o));
    pictures.push_back(picture);
  }
  EXPECT_TRUE(pictures[1] == pictures[0]);
  EXPECT_TRUE(pictures[2] == pictures[0]);
  EXPECT_EQ(costs[1], costs[0]);
  EXPECT_EQ(costs[2], costs[0]);
}

}  // namespace
}  // namespace pcscreen::reliability
