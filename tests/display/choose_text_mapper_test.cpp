// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "display/attributes.hpp"
#include "display/detection.hpp"
#include "display/display_types.hpp"
#include "display_fixture.hpp"
#include "state/attribute_state.hpp"

namespace pcscreen::display {
namespace {

using testing::DisplayBench;

struct MapperChoice {
  std::uint16_t type;
  std::uint16_t opt_p;
  AttributeMapper mapper;
  std::uint16_t limits;
};

constexpr MapperChoice kChoices[] = {
    // The monochrome class keeps the monochrome mapper with or without option P.
    {DT_MDA, 0, mono_mapper, mono_limits},
    {DT_MDA, 1, mono_mapper, mono_limits},
    {DT_EGA_MONO, 1, mono_mapper, mono_limits},
    {DT_VGA_MONO, 0, mono_mapper, mono_limits},
    {DT_VGA_MONO, 2, mono_mapper, mono_limits},
    {DT_HERCULES, 0, mono_mapper, mono_limits},
    {DT_MONO_KEEP, 1, mono_mapper, mono_limits},
    // Everything else is colour, or black-and-white with option P.
    {DT_CGA, 0, colour_mapper, colour_limits},
    {DT_CGA_BW, 1, bw_mapper, bw_limits},
    {DT_EGA_BW, 1, bw_mapper, bw_limits},
    {DT_VGA_COLOR, 0, colour_mapper, colour_limits},
    {DT_VGA_BW, 3, bw_mapper, bw_limits},
    {DT_EGA_CGA_MONITOR, 0, colour_mapper, colour_limits},
    {DT_EGA_CGA_MONITOR, 1, bw_mapper, bw_limits},  // no variant code, still black-and-white
    {DT_NONE, 0, colour_mapper, colour_limits},
    {53, 1, bw_mapper, bw_limits},
    {0x1234, 0, colour_mapper, colour_limits},
    {0x1234, 1, bw_mapper, bw_limits},
};

TEST(ChooseTextMapper, FollowsTheTypeInScreenInfoAndOptionP) {
  DisplayBench bench(pc::MachineConfig::profile(pc::Adapter::kVgaColour));
  driver::DriverState& state = bench.state();
  for (const MapperChoice& c : kChoices) {
    state.attrs = AttributeState{};
    bench.set_info_word(ScreenInfo::kType, c.type);
    state.life.opt_p = c.opt_p;
    choose_text_mapper(state);
    EXPECT_EQ(state.attrs.text_mapper, c.mapper) << c.type << " P " << c.opt_p;
    EXPECT_EQ(state.attrs.text_limits, c.limits) << c.type << " P " << c.opt_p;
    EXPECT_EQ(state.attrs.graphics_limits, graphics_limits_word) << "left alone";
  }
}

// Option P on an EGA colour display, as start-up applies it: the variant type first, then the
// mapper for it.
TEST(ChooseTextMapper, SeesTheTypeOptionPHasApplied) {
  DisplayBench bench(pc::MachineConfig::profile(pc::Adapter::kEgaColour));
  driver::DriverState& state = bench.state();
  bench.set_info_word(ScreenInfo::kType, DT_EGA_COLOR);
  state.life.opt_p = 1;
  apply_bw_option(state);
  choose_text_mapper(state);
  EXPECT_EQ(bench.info_word(ScreenInfo::kType), DT_EGA_BW);
  EXPECT_EQ(state.attrs.text_mapper, bw_mapper);
  EXPECT_EQ(state.attrs.text_limits, bw_limits);
}

}  // namespace
}  // namespace pcscreen::display
