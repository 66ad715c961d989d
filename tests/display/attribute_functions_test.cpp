// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "display/attributes.hpp"
#include "display_fixture.hpp"
#include "pcscreen/function_codes.hpp"
#include "state/attribute_state.hpp"

namespace pcscreen::display {
namespace {

using testing::DisplayBench;

// A presentation as selection leaves it: the active mapper, and its limits in ScreenInfo.
struct Setting {
  const char* name;
  AttributeMapper mapper;
  std::uint16_t limits;
};

struct AttrCase {
  std::uint16_t a;
  std::uint16_t b;         // the second attribute, where the function takes one
  std::uint16_t expected;  // the adjusted word, or the 1/0 answer
};

struct MapperTable {
  Setting setting;
  std::vector<AttrCase> adjust;   // a -> expected
  std::vector<AttrCase> differ;   // a, b -> expected
  std::vector<AttrCase> visible;  // a -> expected
};

const Setting kMono{"mono", mono_mapper, mono_limits};
const Setting kColour{"colour", colour_mapper, colour_limits};
const Setting kBw{"bw", bw_mapper, bw_limits};
const Setting kDirect{"direct", direct_mapper, graphics_limits_word};

std::vector<MapperTable> mapper_tables() {
  return {
      {kMono,
       {
           {0x0000, 0, 0x0100},
           {0x1100, 0, 0x1200},
           {0x2200, 0, 0x2000},  // foreground 2 wraps to 0, not up to 3
           {0x0300, 0, 0x0100},  // 3 reduces to 0, then 1 is the first visible
           {0x4008, 0, 0x1008},
           {0xF0F0, 0, 0x0110},
           {0x0008, 0, 0x0008},  // underlined on black maps to 01h: already visible
           {0x1206, 0, 0x1200},  // aux_low cleared
           {0x2108, 0, 0x2108},
       },
       {
           {0x1100, 0x3100, 0},  // both 77h
           {0x1100, 0x3200, 1},
           {0x0100, 0x0108, 0},  // same background decides, although 07h and 01h differ
           {0x1100, 0x1100, 0},
       },
       {
           {0x0000, 0, 0},
           {0x1100, 0, 0},  // 77h
           {0x2200, 0, 0},  // FFh
           {0x7700, 0, 0},  // only the low two bits count: 77h
           {0x0008, 0, 1},  // 01h
           {0x1200, 0, 1},  // 7Fh
           {0x2100, 0, 1},  // F7h
       }},
      {kColour,
       {
           {0x7700, 0, 0x7800},
           {0xFF00, 0, 0xF000},
           {0xFFFF, 0, 0xF019},  // auxiliary fields cleared, bits 0, 3 and 4 kept
           {0x0300, 0, 0x0300},
           {0x5500, 0, 0x5600},  // counts upward from the given foreground
       },
       {
           {0x1700, 0x1200, 0},  // same background, foregrounds ignored
           {0x1700, 0x2700, 1},
           {0x1700, 0x17FF, 0},
       },
       {
           {0x0000, 0, 0},
           {0x1200, 0, 1},
           {0xAA00, 0, 0},
       }},
      {kBw,
       {
           {0x0000, 0, 0x0100},
           {0x2200, 0, 0x2000},
           {0x3300, 0, 0x0100},
           {0x2100, 0, 0x2100},
       },
       {
           {0x0100, 0x2100, 1},  // 07h against F7h
           {0x0100, 0x0200, 0},  // same background
       },
       {
           {0x0000, 0, 0},
           {0x0300, 0, 0},  // foreground 3 is black
           {0x0100, 0, 1},
           {0x1300, 0, 1},  // 70h
           {0x3000, 0, 0},  // background 3 is black as well
           {0x3100, 0, 1},  // 07h
       }},
      {kDirect,
       {
           {0x7700, 0, 0x7800},
           {0xFFFF, 0, 0xF019},
       },
       {
           {0x1700, 0x2700, 1},
           {0x1700, 0x1200, 0},
       },
       {
           {0x0000, 0, 0},
           {0x0F00, 0, 1},
       }},
  };
}

// Limits words a host may write into ScreenInfo, under the mappers it can meet.
std::vector<MapperTable> host_limits_tables() {
  return {
      {{"colour, no foreground or background range", colour_mapper, 0x0000},
       {{0x55FF, 0, 0x0019}},  // reduced, still invisible, returned as reduced
       {{0x1700, 0x1200, 1}, {0x1700, 0x1700, 0}, {0x1700, 0x17FF, 0}},
       {}},
      {{"colour, background but no foreground range", colour_mapper, 0x1000},
       {{0x0000, 0, 0x1000}},  // no foreground shows, so the background moves on
       {},
       {}},
      {{"bw, four backgrounds and one foreground", bw_mapper, 0x3000},
       {{0x3000, 0, 0x1000}},  // backgrounds 3 and 0 are black: wraps through 0 to 1
       {},
       {}},
      {{"bw, four foregrounds and one background", bw_mapper, 0x0300},
       {{0x0300, 0, 0x0100}},  // foreground 3 wraps to 0, then 1 is visible
       {},
       {}},
      {{"colour with auxiliary ranges", colour_mapper, 0xFF42},
       {{0x12FF, 0, 0x123B}},  // aux_low 3 mod 2 = 1, aux_high 7 mod 3 = 1
       {},
       {}},
      {{"colour with auxiliary ranges and bit 3", colour_mapper, 0xFF4A},
       {{0x12FF, 0, 0x123B}},  // bit 3 of a limits word is read by nothing
       {},
       {}},
      {{"mono, no background range", mono_mapper, 0x0200},
       {},
       {{0x0100, 0x0108, 1}},  // 07h against 01h, compared once backgrounds cannot decide
       {}},
  };
}

class AttributeFunctions : public ::testing::Test {
 protected:
  AttributeFunctions() : bench(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {}

  void select(const Setting& setting) {
    bench.state().screen.presentation.mapper = setting.mapper;
    bench.set_info_word(ScreenInfo::kLimits, setting.limits);
  }

  void run(const MapperTable& table) {
    SCOPED_TRACE(table.setting.name);
    select(table.setting);
    for (const AttrCase& c : table.adjust) {
      EXPECT_EQ(bench.client.adjust_attr(c.a), c.expected) << std::hex << "adjust " << c.a;
      EXPECT_EQ(bench.client.status(), 0);
    }
    for (const AttrCase& c : table.differ) {
      EXPECT_EQ(bench.client.attrs_differ(c.a, c.b), c.expected != 0)
          << std::hex << "differ " << c.a << " " << c.b;
      EXPECT_EQ(bench.client.attrs_differ(c.b, c.a), c.expected != 0)
          << std::hex << "differ " << c.b << " " << c.a;
    }
    for (const AttrCase& c : table.visible) {
      EXPECT_EQ(bench.client.attr_visible(c.a), c.expected != 0) << std::hex << "visible " << c.a;
    }
  }

  DisplayBench bench;
};

TEST_F(AttributeFunctions, FollowTheActiveMapperAndItsLimits) {
  for (const MapperTable& table : mapper_tables())
    run(table);
}

TEST_F(AttributeFunctions, UseTheLimitsWordAHostWrote) {
  for (const MapperTable& table : host_limits_tables())
    run(table);
}

TEST_F(AttributeFunctions, ColourVisibilityIsForegroundAgainstBackground) {
  for (const Setting& setting : {kColour, kDirect}) {
    select(setting);
    for (unsigned high = 0; high < 256; ++high) {
      const auto attribute = static_cast<std::uint16_t>(high << 8);
      EXPECT_EQ(bench.client.attr_visible(attribute), (high >> 4) != (high & 0xF))
          << setting.name << std::hex << " " << attribute;
    }
  }
}

TEST_F(AttributeFunctions, AdjustedAttributesAreVisibleAndWithinTheLimits) {
  for (const Setting& setting : {kMono, kColour, kBw}) {
    select(setting);
    const std::uint16_t fg_limit = (setting.limits >> 8) & 0xF;
    const std::uint16_t bg_limit = setting.limits >> 12;
    for (unsigned high = 0; high < 256; ++high) {
      const auto attribute = static_cast<std::uint16_t>((high << 8) | 0x19);
      const std::uint16_t adjusted = bench.client.adjust_attr(attribute);
      EXPECT_LE((adjusted >> 8) & 0xF, fg_limit) << setting.name << std::hex << " " << attribute;
      EXPECT_LE(adjusted >> 12, bg_limit) << setting.name << std::hex << " " << attribute;
      EXPECT_EQ(adjusted & 0xFF, 0x19) << setting.name << std::hex << " " << attribute;
      EXPECT_TRUE(bench.client.attr_visible(adjusted))
          << setting.name << std::hex << " " << adjusted;
    }
  }
}

// The frames as a host lays them out: result pointers first for the two answers.
TEST_F(AttributeFunctions, TakeTheirArgumentsInTableOrder) {
  select(kColour);
  const FarPtr out = bench.host.program_alloc(2);
  auto word_at = [&](FarPtr at) { return bench.machine.memory().read16(at.linear()); };

  const std::uint16_t differ[] = {FN_ATTRS_DIFFER, out.offset, out.segment, 0x1700, 0x2700};
  EXPECT_EQ(bench.client.call(differ), 0);
  EXPECT_EQ(word_at(out), 1);

  const std::uint16_t same[] = {FN_ATTRS_DIFFER, out.offset, out.segment, 0x1700, 0x1200};
  EXPECT_EQ(bench.client.call(same), 0);
  EXPECT_EQ(word_at(out), 0);

  const std::uint16_t visible[] = {FN_ATTR_VISIBLE, out.offset, out.segment, 0x1200};
  EXPECT_EQ(bench.client.call(visible), 0);
  EXPECT_EQ(word_at(out), 1);

  bench.machine.memory().write16(out.linear(), 0x7700);
  const std::uint16_t adjust[] = {FN_ADJUST_ATTR, out.offset, out.segment};
  EXPECT_EQ(bench.client.call(adjust), 0);
  EXPECT_EQ(word_at(out), 0x7800);
}

}  // namespace
}  // namespace pcscreen::display
