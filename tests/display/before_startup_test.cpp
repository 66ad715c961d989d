// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "display_fixture.hpp"

namespace pcscreen::display {
namespace {

using testing::DisplayBench;

// Before the first FN_INIT no presentation has been selected: the attribute functions answer
// for the colour mapper with the limits the record holds, 0 at load.
class AttributesBeforeStartUp : public ::testing::TestWithParam<pc::Adapter> {
 protected:
  AttributesBeforeStartUp() : bench(pc::MachineConfig::profile(GetParam())) {}
  DisplayBench bench;
};

TEST_P(AttributesBeforeStartUp, AdjustReducesToTheZeroLimitsOfTheInitialRecord) {
  EXPECT_EQ(bench.client.adjust_attr(0x55FF), 0x0019);
  EXPECT_EQ(bench.client.adjust_attr(0x1700), 0x0000);
  EXPECT_EQ(bench.client.status(), 0);
}

TEST_P(AttributesBeforeStartUp, VisibilityIsThatOfTheColourMapper) {
  EXPECT_FALSE(bench.client.attr_visible(0x0000));
  EXPECT_FALSE(bench.client.attr_visible(0x2208));  // visible only to the monochrome mapper
  EXPECT_TRUE(bench.client.attr_visible(0x1700));
  EXPECT_TRUE(bench.client.attr_visible(0x0300));  // invisible to the black-and-white mapper
}

TEST_P(AttributesBeforeStartUp, DifferComparesColourBytesSinceNoBackgroundLimitIsSet) {
  EXPECT_TRUE(bench.client.attrs_differ(0x1700, 0x1200));
  EXPECT_FALSE(bench.client.attrs_differ(0x1700, 0x17FF));
  EXPECT_TRUE(bench.client.attrs_differ(0x1100, 0x3100));  // the same byte to monochrome
}

TEST_P(AttributesBeforeStartUp, ALimitsWordTheHostStoresIsUsed) {
  bench.set_info_word(8, 0xFF00);
  EXPECT_EQ(bench.client.adjust_attr(0x7700), 0x7800);
  EXPECT_FALSE(bench.client.attrs_differ(0x1700, 0x1200));
}

TEST_P(AttributesBeforeStartUp, TouchNoHardware) {
  bench.machine.trace().enable();
  bench.client.adjust_attr(0x55FF);
  bench.client.attr_visible(0x1700);
  bench.client.attrs_differ(0x1700, 0x1200);
  EXPECT_EQ(bench.machine.trace().size(), 0u) << bench.machine.trace().text();
}

INSTANTIATE_TEST_SUITE_P(Profiles, AttributesBeforeStartUp,
                         ::testing::Values(pc::Adapter::kMda, pc::Adapter::kCga,
                                           pc::Adapter::kVgaColour));

}  // namespace
}  // namespace pcscreen::display
