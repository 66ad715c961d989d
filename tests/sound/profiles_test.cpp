// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "sound/sound_session.hpp"

namespace pcscreen::sound {
namespace {

using testing::SoundSession;

// What colour 6 and the border come to on each kind of display. The driver makes the same
// calls everywhere; only the BIOS's answers differ.
struct ProfileCase {
  const char* name;
  pc::Adapter adapter;
  std::uint16_t colour_6_register;  // BX of the DAC calls for colour 6
  std::uint16_t border_register;    // and for the border
  bool has_dac;
  testing::Dac stored = {1, 2, 3};  // what the DAC holds after setting 0400h, 0800h, 0C00h
};

void PrintTo(const ProfileCase& c, std::ostream* os) {
  *os << c.name;
}

class ColourOnProfile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ColourOnProfile, GetColorAsksTheRegisterThePaletteNames) {
  const ProfileCase& c = GetParam();
  SoundSession s(c.adapter);
  s.trace_from_here();
  const ColourTriple colour_6 = s.client.get_color(6);
  const ColourTriple border = s.client.get_color(16);

  const auto calls = s.all_video_calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].ax, 0x1009);
  EXPECT_EQ(calls[1].ax, 0x1015);
  EXPECT_EQ(calls[1].bx, c.colour_6_register);
  EXPECT_EQ(calls[2].ax, 0x1015);
  EXPECT_EQ(calls[2].bx, c.border_register);

  if (c.has_dac) {
    const auto shown = [&](std::uint16_t reg) {
      const testing::Dac d = s.dac(static_cast<std::uint8_t>(reg));
      return ColourTriple{static_cast<std::uint16_t>(d.red << 10),
                          static_cast<std::uint16_t>(d.green << 10),
                          static_cast<std::uint16_t>(d.blue << 10)};
    };
    EXPECT_EQ(colour_6, shown(c.colour_6_register));
    EXPECT_EQ(border, shown(c.border_register));
    EXPECT_EQ(s.dac_register_of(6), c.colour_6_register) << "the register the screen shows";
  } else {
    // Without the DAC service the BIOS hands back the zeros the driver passed.
    EXPECT_EQ(colour_6, (ColourTriple{0, 0, 0}));
    EXPECT_EQ(border, (ColourTriple{0, 0, 0}));
  }
}

TEST_P(ColourOnProfile, SetColorChangesOnlyThatRegister) {
  const ProfileCase& c = GetParam();
  SoundSession s(c.adapter);
  std::array<std::uint8_t, 0x15> attributes_before{};
  if (s.machine.vga() != nullptr) {
    for (std::size_t i = 0; i < attributes_before.size(); ++i)
      attributes_before[i] = s.machine.vga()->attribute_register(i);
  }
  const auto dac_before = s.machine.vga() != nullptr && s.machine.vga()->has_dac()
                              ? std::optional(s.whole_dac())
                              : std::nullopt;

  EXPECT_EQ(s.client.set_color(6, ColourTriple{0x0400, 0x0800, 0x0C00}), 0);

  if (dac_before) {
    auto expected = *dac_before;
    if (c.has_dac) expected[c.colour_6_register] = c.stored;
    EXPECT_EQ(s.whole_dac(), expected);
  }
  if (s.machine.vga() != nullptr) {
    for (std::size_t i = 0; i < attributes_before.size(); ++i)
      EXPECT_EQ(s.machine.vga()->attribute_register(i), attributes_before[i]) << "register " << i;
  }
}

// Colour 6 is DAC register 14h on a VGA in colour text and 08h in mode 7; an MCGA has no
// palette registers, each colour number being its own DAC register, and its BIOS cannot read a
// palette back, so the table stays the identity with the border on register 0. The EGA, CGA
// and MDA have no DAC. On a monochrome display the BIOS sums what is set to grey:
// (30 x 1 + 59 x 2 + 11 x 3 + 50) / 100 = 2.
INSTANTIATE_TEST_SUITE_P(
    Profiles, ColourOnProfile,
    ::testing::Values(ProfileCase{"vga", pc::Adapter::kVgaColour, 0x14, 0x00, true},
                      ProfileCase{"mcga", pc::Adapter::kMcgaColour, 0x06, 0x00, true},
                      ProfileCase{"vga_mono", pc::Adapter::kVgaMono, 0x08, 0x00, true, {2, 2, 2}},
                      ProfileCase{"mcga_digital", pc::Adapter::kMcgaDigital, 0x06, 0x00, true},
                      ProfileCase{"mcga_mono", pc::Adapter::kMcgaMono, 0x06, 0x00, true, {2, 2, 2}},
                      ProfileCase{"ega", pc::Adapter::kEgaColour, 0x06, 0x00, false},
                      ProfileCase{"ega_mono", pc::Adapter::kEgaMono, 0x06, 0x00, false},
                      ProfileCase{"cga", pc::Adapter::kCga, 0x06, 0x00, false},
                      ProfileCase{"mda", pc::Adapter::kMda, 0x06, 0x00, false}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace pcscreen::sound
