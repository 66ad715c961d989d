// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"

// Every adapter family has a register that turns the picture off; while it is off the monitor
// shows nothing, whatever video memory holds.
namespace pcscreen::frontend {
namespace {

constexpr Rgb kBlack{0x00, 0x00, 0x00};

// The what string becomes the test's name through the generator at the end of the table, so it
// must be unique and consist of letters, digits and underscores.
struct VideoOff {
  const char* what;
  pc::Adapter adapter;
  std::function<void(pc::Machine&)> turn_off;
};

class VideoOffTable : public testing::TestWithParam<VideoOff> {};

// A full block in bright white at the top left, drawn where the mode's text memory is.
void draw_block(pc::Machine& m) {
  // BIOS data word 63h holds the CRTC's port. 3B4h means a monochrome mode with text at B0000h;
  // otherwise the text is at B8000h. Each cell takes two bytes, the character DBh and the
  // attribute 0Fh.
  const std::uint32_t base = m.bios_word(0x63) == 0x3B4 ? 0xB0000 : 0xB8000;
  for (int cell = 0; cell < 4; ++cell)
    m.memory().write16(base + 2 * static_cast<std::uint32_t>(cell), 0x0FDB);
}

TEST_P(VideoOffTable, ShowsAPictureUntilTheVideoIsTurnedOff) {
  const VideoOff& c = GetParam();
  pc::Machine m(pc::MachineConfig::profile(c.adapter));
  draw_block(m);
  const ScreenPicture on = render_display(display_hardware_of(m));
  ASSERT_TRUE(on.text.has_value());
  // A lit pixel inside the block is needed first; without it, a black picture later would prove
  // nothing about the register.
  ASSERT_NE(on.image.at(2, 2), kBlack);

  c.turn_off(m);
  const ScreenPicture off = render_display(display_hardware_of(m));
  // The text must go as well as the pixels, or a text dump would still show what the monitor does
  // not.
  EXPECT_FALSE(off.text.has_value());
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      ASSERT_EQ(off.image.at(x, y), kBlack) << "pixel " << x << ", " << y;
    }
  }
}

// Bit 3 of the mode control register enables the video. The values 20h and 21h in the table leave
// it clear.
void mode_control(pc::Machine& m, std::uint16_t port, std::uint8_t value) {
  m.out(port, value);
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, VideoOffTable,
    testing::Values(VideoOff{"mda_mode_control", pc::Adapter::kMda,
                             [](pc::Machine& m) { mode_control(m, 0x3B8, 0x21); }},
                    VideoOff{"hercules_mode_control", pc::Adapter::kHercules,
                             [](pc::Machine& m) { mode_control(m, 0x3B8, 0x20); }},
                    VideoOff{"cga_mode_control", pc::Adapter::kCga,
                             [](pc::Machine& m) { mode_control(m, 0x3D8, 0x21); }},
                    VideoOff{"mcga_mode_control", pc::Adapter::kMcgaColour,
                             [](pc::Machine& m) { mode_control(m, 0x3D8, 0x21); }},
                    VideoOff{"mcga_mono_mode_control", pc::Adapter::kMcgaMono,
                             [](pc::Machine& m) { mode_control(m, 0x3D8, 0x21); }},
                    VideoOff{"ega_palette_owned_by_the_processor", pc::Adapter::kEgaColour,
                             [](pc::Machine& m) {
                               // Reading the status port resets the attribute controller's
                               // flip-flop, so the next write to 3C0h is taken as an index and not
                               // as data.
                               m.in(0x3DA);
                               // Index bit 5 is clear in 00h, which hands the palette to the
                               // processor and blanks the display.
                               m.out(0x3C0, 0x00);
                             }},
                    VideoOff{"vga_screen_off_in_the_sequencer", pc::Adapter::kVgaColour,
                             [](pc::Machine& m) {
                               m.out(0x3C4, 0x01);
                               // Bit 5 of the sequencer's clocking mode register, selected by
                               // index 1, turns the screen off.
                               m.out(0x3C5, 0x21);
                             }},
                    VideoOff{"vga_mono_palette_owned_by_the_processor", pc::Adapter::kVgaMono,
                             [](pc::Machine& m) {
                               // In a monochrome mode the status port that resets the flip-flop is
                               // 3BAh, not 3DAh.
                               m.in(0x3BA);
                               m.out(0x3C0, 0x00);
                             }}),
    [](const testing::TestParamInfo<VideoOff>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::frontend
