// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"

// The CRTC's cursor location counts from the start of video memory, and the picture from the
// start address: after a hardware scroll the cursor is drawn on the cell it is on, counted
// from the top left of what is shown.
namespace pcscreen::frontend {
namespace {

// Renders each display twice, with the text cursor and without, and takes the dots that differ as
// the cursor. Each case first moves the picture with the CRTC's start address, then sets the
// cursor location to that start plus the cell's offset within the picture. The differing dots must
// lie in the expected column and row, and there must be at least one.
struct StartedCursor {
  const char* what;
  pc::Adapter adapter;
  int start;  // the start address, in cells
  int col;    // where the cursor shows
  int row;
};

void PrintTo(const StartedCursor& c, std::ostream* os) {
  *os << c.what;
}

class CursorAfterStart : public testing::TestWithParam<StartedCursor> {};

// The BIOS data word at 40:63 holds the CRTC's index port, 3D4h on colour displays and 3B4h on
// monochrome ones, so one helper serves all the adapters. The index goes out first because it
// selects the register that the next port then writes.
void crtc_write(pc::Machine& m, std::uint8_t index, int value) {
  const std::uint16_t port = m.bios_word(0x63);
  m.out(port, index);
  m.out(static_cast<std::uint16_t>(port + 1), static_cast<std::uint8_t>(value));
}

TEST_P(CursorAfterStart, IsDrawnOnItsCellOfThePicture) {
  const StartedCursor& c = GetParam();
  pc::Machine m(pc::MachineConfig::profile(c.adapter));
  const int columns = m.text_columns();
  crtc_write(m, 0x0C, c.start >> 8);
  crtc_write(m, 0x0D, c.start & 0xFF);
  // With 80 columns, vga_mid_row gives 45 + 20 * 80 + 70 = 1715, or 06B3h: 06h goes to register
  // 0Eh and B3h to 0Fh. Counted from the start of memory that cell is row 21, column 35, so a
  // renderer that ignored the start address would fail.
  const int location = c.start + c.row * columns + c.col;
  crtc_write(m, 0x0E, location >> 8);
  crtc_write(m, 0x0F, location & 0xFF);

  const DisplayHardware hardware = display_hardware_of(m);
  const ScreenPicture without = render_display(hardware, RenderOptions{.cursor = false});
  const ScreenPicture with = render_display(hardware, RenderOptions{.cursor = true});
  ASSERT_TRUE(with.text.has_value());
  // Cell sizes come from the picture because they differ between adapters.
  const int cell_width = with.image.width() / columns;
  const int cell_height = with.image.height() / with.text->rows();
  int changed = 0;
  for (int y = 0; y < with.image.height(); ++y) {
    for (int x = 0; x < with.image.width(); ++x) {
      if (with.image.at(x, y) == without.image.at(x, y)) continue;
      ++changed;
      EXPECT_EQ(x / cell_width, c.col) << "a cursor dot at " << x << "," << y;
      EXPECT_EQ(y / cell_height, c.row) << "a cursor dot at " << x << "," << y;
      // One stray dot settles the case; going on would report the same fault for each further dot.
      if (x / cell_width != c.col || y / cell_height != c.row) return;
    }
  }
  // Without this check a picture with no cursor at all would pass, as the loop would find nothing
  // to compare.
  EXPECT_GT(changed, 0) << "no cursor drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, CursorAfterStart,
    testing::Values(StartedCursor{"vga_unscrolled", pc::Adapter::kVgaColour, 0, 10, 3},
                    StartedCursor{"vga_two_rows_on", pc::Adapter::kVgaColour, 160, 10, 3},
                    StartedCursor{"vga_mid_row", pc::Adapter::kVgaColour, 45, 70, 20},
                    StartedCursor{"ega_two_rows_on", pc::Adapter::kEgaColour, 160, 0, 0},
                    StartedCursor{"ega_mono_row_on", pc::Adapter::kEgaMono, 80, 79, 24},
                    StartedCursor{"cga_two_rows_on", pc::Adapter::kCga, 160, 10, 3},
                    StartedCursor{"mda_row_on", pc::Adapter::kMda, 80, 5, 12}),
    [](const testing::TestParamInfo<StartedCursor>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::frontend
