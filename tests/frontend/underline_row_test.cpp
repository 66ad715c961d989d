// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"

// The monochrome EGA and VGA underline a cell of an underline attribute on the scan line the
// CRTC's underline location names; a line past the cell's last underlines nothing.
namespace pcscreen::frontend {
namespace {

constexpr Rgb kBlack{0x00, 0x00, 0x00};

struct UnderlineRow {
  const char* what;
  pc::Adapter adapter;
  std::uint8_t location;  // CRTC register 14h
  bool underlined;
};

void PrintTo(const UnderlineRow& c, std::ostream* os) {
  *os << c.what;
}

class UnderlineRowTable : public testing::TestWithParam<UnderlineRow> {};

TEST_P(UnderlineRowTable, UnderlinesOnlyOnALineOfTheCell) {
  const UnderlineRow& c = GetParam();
  pc::Machine m(pc::MachineConfig::profile(c.adapter));
  // A blank in the underline attribute: the underline is all the cell can show.
  m.memory().write16(0xB0000, 0x0120);
  m.out(0x3B4, 0x14);
  m.out(0x3B5, c.location);

  const ScreenPicture picture =
      render_display(display_hardware_of(m), RenderOptions{.cursor = false});
  ASSERT_TRUE(picture.text.has_value());
  EXPECT_EQ(picture.text->at(0, 0).underline, c.underlined);
  const int cell_height = picture.image.height() / picture.text->rows();
  for (int line = 0; line < cell_height; ++line) {
    const bool lit = picture.image.at(3, line) != kBlack;
    EXPECT_EQ(lit, c.underlined && line == c.location) << "line " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Locations, UnderlineRowTable,
    testing::Values(UnderlineRow{"ega_first_line", pc::Adapter::kEgaMono, 0, true},
                    UnderlineRow{"ega_last_line", pc::Adapter::kEgaMono, 13, true},
                    UnderlineRow{"ega_just_past_the_cell", pc::Adapter::kEgaMono, 14, false},
                    UnderlineRow{"ega_far_past_the_cell", pc::Adapter::kEgaMono, 31, false},
                    UnderlineRow{"vga_last_line", pc::Adapter::kVgaMono, 15, true},
                    UnderlineRow{"vga_just_past_the_cell", pc::Adapter::kVgaMono, 16, false}),
    [](const testing::TestParamInfo<UnderlineRow>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::frontend
