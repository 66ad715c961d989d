// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <span>
#include <string>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"
#include "pc/video/bios/rom_fonts.hpp"

// The EGA and VGA draw text with the ROM font whose height the BIOS data records. When that
// height names no ROM font (a program that set up the character generator on its own), the
// picture takes the tallest ROM font that fits the cell the CRTC lays out.
namespace pcscreen::frontend {
namespace {

constexpr std::uint32_t kCharHeight = 0x485;  // BIOS data: the font's scan lines a character
constexpr Rgb kBlack{0x00, 0x00, 0x00};

struct Fallback {
  const char* what;
  pc::Adapter adapter;
  int rows;
  std::uint16_t recorded;  // the height written to the BIOS data
  int font;                // the ROM font the picture must show
};

void PrintTo(const Fallback& c, std::ostream* os) {
  *os << c.what;
}

class FontFallback : public testing::TestWithParam<Fallback> {};

TEST_P(FontFallback, DrawsTheTallestRomFontTheCellHolds) {
  const Fallback& c = GetParam();
  pc::MachineConfig config = pc::MachineConfig::profile(c.adapter);
  config.text_rows = c.rows;
  pc::Machine m(config);
  ASSERT_EQ(m.text_rows(), c.rows);
  // Glyphs whose rows differ from one ROM font to the next, grey on black.
  const std::string codes = "Ag$@";
  for (std::size_t i = 0; i < codes.size(); ++i) {
    m.memory().write16(0xB8000 + 2 * static_cast<std::uint32_t>(i),
                       static_cast<std::uint16_t>(0x0700 | static_cast<std::uint8_t>(codes[i])));
  }
  m.memory().write16(kCharHeight, c.recorded);

  const ScreenPicture picture =
      render_display(display_hardware_of(m), RenderOptions{.cursor = false});
  ASSERT_TRUE(picture.text.has_value());
  const std::span<const std::uint8_t> font = pc::rom_font(c.font);
  ASSERT_EQ(font.size(), 256u * static_cast<std::size_t>(c.font));
  const int cell_width = picture.image.width() / 80;
  const int cell_height = picture.image.height() / c.rows;
  ASSERT_GE(cell_height, c.font);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(codes[i]);
    for (int line = 0; line < c.font; ++line) {
      const std::uint8_t bits = font[static_cast<std::size_t>(code * c.font + line)];
      for (int dot = 0; dot < 8; ++dot) {
        const bool ink = (bits & (0x80 >> dot)) != 0;
        const int x = static_cast<int>(i) * cell_width + dot;
        ASSERT_EQ(picture.image.at(x, line) != kBlack, ink)
            << codes[i] << " line " << line << " dot " << dot;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FontFallback,
    testing::Values(Fallback{"vga_16_line_cell", pc::Adapter::kVgaColour, 25, 0, 16},
                    Fallback{"vga_16_line_cell_with_a_loaded_12_line_font", pc::Adapter::kVgaColour,
                             25, 12, 16},
                    Fallback{"vga_14_line_cell", pc::Adapter::kVgaColour, 28, 0, 14},
                    Fallback{"vga_8_line_cell", pc::Adapter::kVgaColour, 50, 0, 8},
                    Fallback{"ega_14_line_cell", pc::Adapter::kEgaColour, 25, 0, 14},
                    Fallback{"ega_8_line_cell", pc::Adapter::kEgaColour, 43, 0, 8},
                    // A recorded height with a ROM font is used as it stands.
                    Fallback{"vga_recorded_14", pc::Adapter::kVgaColour, 25, 14, 14}),
    [](const testing::TestParamInfo<Fallback>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::frontend
