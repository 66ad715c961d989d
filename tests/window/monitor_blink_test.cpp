// SPDX-License-Identifier: MIT
#include "frontend/window/monitor_blink.hpp"

#include <gtest/gtest.h>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/screen_dump.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "platform/regs.hpp"

// The blink and the cursor the window adds to the renderer's picture, against the renderer's
// own cursor and the colours of the cells, on every kind of adapter.
namespace pcscreen::frontend::window {
namespace {

// Checks the overlay that adds blinking and the cursor to a picture rendered without a cursor. The
// first tests feed tick counts and hand-built frames straight to the functions. The fixture
// instead starts a session for an adapter, turns blinking on, writes blinking cells into text
// memory and only then captures the text frame. Its tests combine that stored frame with fresh
// renders of the same machine, so the machine's display must not change after setup.
TEST(BlinkPhase, FollowsTheTicks) {
  struct Row {
    std::uint32_t ticks;
    BlinkPhase phase;
  };
  // The first flag shows blinking cells and flips every 8 ticks; the second shows the cursor and
  // flips every 4. Tick 12 is therefore {false, false}, and tick 16 starts the cycle again.
  // 0xFFFFFFF0 is a multiple of 16, so it begins a cycle too, even near the top of the counter's
  // range.
  const Row rows[] = {{0, {true, true}},    {3, {true, true}},  {4, {true, false}},
                      {7, {true, false}},   {8, {false, true}}, {12, {false, false}},
                      {15, {false, false}}, {16, {true, true}}, {0xFFFFFFF0u, {true, true}}};
  for (const Row& row : rows)
    EXPECT_EQ(blink_phase(row.ticks), row.phase) << row.ticks;
}

// The monochrome cursor takes the intensity of the cell it sits on; a cell the frame holds no
// value for counts as a blank of normal intensity.
TEST(MonochromeCursor, TakesTheIntensityOfItsCell) {
  struct Case {
    const char* what;
    std::vector<std::uint16_t> cells;
    int column;
    int row;
    bool intense;
  };
  // Column 1, row 1 of a 2 x 2 frame is cell index 3. The other cells have the opposite intensity,
  // so reading the wrong index gives the wrong colour. With three cells held, index 3 is past the
  // end and the normal colour is expected.
  const Case cases[] = {
      {"intense_cell", {0x0720, 0x0720, 0x0720, 0x0F20}, 1, 1, true},
      {"normal_cell", {0x0F20, 0x0F20, 0x0F20, 0x0720}, 1, 1, false},
      {"past_the_cells_held", {0x0F20, 0x0F20, 0x0F20}, 1, 1, false},
      {"no_cells_held", {}, 0, 0, false},
  };
  for (const Case& c : cases) {
    TextFrame frame;
    frame.columns = 2;
    frame.rows = 2;
    frame.cell_width = 9;
    frame.cell_height = 14;
    frame.width = 18;
    frame.height = 28;
    frame.display_height = 28;
    frame.style = AttributeStyle::kMonochrome;
    frame.mono_normal = {0x00, 0xAA, 0x00};
    frame.mono_intense = {0x55, 0xFF, 0x55};
    frame.cells = c.cells;
    frame.cursor = TextCursor{true, c.column, c.row, 12, 13, false};
    const Overlay overlay = text_overlay(frame, TextScreen(2, 2), {true, true});
    ASSERT_EQ(overlay.size(), 2u) << c.what;
    for (const Fill& fill : overlay) {
      EXPECT_EQ(fill.colour, c.intense ? frame.mono_intense : frame.mono_normal) << c.what;
      EXPECT_EQ(fill.x, c.column * 9) << c.what;
    }
  }
}

// The driver starts with bright backgrounds; the PC's firmware default is blink.
void enable_blink(pc::Machine& machine) {
  // INT 10h function 1003h with BL = 1 selects blinking instead of bright backgrounds.
  if (pc::is_ega_class(machine.family())) {
    platform::Regs regs;
    regs.ax = 0x1003;
    regs.bx = 0x0001;
    machine.interrupt(0x10, regs);
  }
  // Bit 5 of the mode control register enables blinking. The current value is read first so that
  // the other mode bits keep their state.
  if (machine.mode_control()) {
    const std::uint16_t port = machine.adapter() == pc::Adapter::kMda ? 0x3B8 : 0x3D8;
    machine.out(port, static_cast<std::uint8_t>(*machine.mode_control() | 0x20));
  }
}

class MonitorBlink : public ::testing::TestWithParam<pc::Adapter> {
 protected:
  void SetUp() override {
    session_ = std::make_unique<host::Session>(pc::MachineConfig::profile(GetParam()));
    host::Client& client = session_->client();
    ASSERT_EQ(client.init(""), 0);
    client.write_text(0, 0, "steady", 0x0700);
    client.set_cursor(20, 5);
    client.flush();
    enable_blink(session_->machine());
    // Blinking cells straight into text memory: the driver maps attributes for the display,
    // and a monochrome one has no blinking colours to map to.
    pc::Machine& machine = session_->machine();
    // BIOS data byte 49h holds the video mode; mode 7 is monochrome text, whose memory starts at
    // B0000h instead of B8000h.
    const std::uint32_t base = machine.bios_byte(0x49) == 7 ? 0xB0000 : 0xB8000;
    const auto put = [&](int column, int row, std::string_view text, std::uint8_t attribute) {
      for (char c : text) {
        // Each cell takes two bytes, the character in the low one and the attribute in the high
        // one. With 80 columns, column 10 of row 3 lies at (3 * 80 + 10) * 2 = 500.
        const auto at = static_cast<std::uint32_t>((row * machine.text_columns() + column++) * 2);
        machine.memory().write16(
            base + at, static_cast<std::uint16_t>((attribute << 8) | static_cast<std::uint8_t>(c)));
      }
    };
    put(10, 3, "BLINK", 0x8F);  // blinking, bright
    put(10, 4, "blink", 0xF0);  // blinking, on a light background (reverse video on a mono)
    frame_ = current_text_frame(session_->machine());
    ASSERT_TRUE(frame_.has_value());
    ASSERT_TRUE(frame_->cursor.visible);
    ASSERT_TRUE(frame_->blink_enabled);
  }

  RgbImage composed(BlinkPhase phase) {
    Renderer renderer(RenderOptions{.cursor = false});
    const ScreenPicture& picture = renderer.render(display_hardware_of(session_->machine()));
    // The overlay is painted on a copy, since the rendered picture is const. The renderer's own
    // cursor is off, so a cursor in the result can only come from the overlay.
    RgbImage image = picture.image;
    const Overlay overlay = text_overlay(*frame_, *picture.text, phase);
    paint_overlay(overlay, LineBand{0, image.height()}, image);
    return image;
  }

  std::unique_ptr<host::Session> session_;
  std::optional<TextFrame> frame_;
};

TEST_P(MonitorBlink, WithTheCursorShownItIsTheRenderersCursor) {
  const RgbImage with_cursor =
      render_display(display_hardware_of(session_->machine()), RenderOptions{.cursor = true}).image;
  EXPECT_TRUE(composed({true, true}) == with_cursor);
  const RgbImage without =
      render_display(display_hardware_of(session_->machine()), RenderOptions{.cursor = false})
          .image;
  EXPECT_TRUE(composed({true, false}) == without);
  // Without this check the two comparisons above could pass with a cursor that draws nothing.
  EXPECT_FALSE(with_cursor == without);
}

TEST_P(MonitorBlink, HiddenBlinkingCellsShowOnlyTheirBackground) {
  const RgbImage shown = composed({true, false});
  const RgbImage hidden = composed({false, false});
  // Cell sizes are in dots and scan lines; repeating them by the frame's factors gives sizes in
  // picture pixels.
  const int cell_width = frame_->cell_width * frame_->dot_width;
  const int row_height = frame_->cell_height * frame_->line_repeat;
  const TextScreen screen = *render_display(display_hardware_of(session_->machine())).text;
  int differing_cells = 0;
  // These bounds take in both blinking words, in columns 10 to 14 of rows 3 and 4, and leave out
  // the cursor at column 20.
  for (int row = 0; row < 6; ++row) {
    for (int column = 0; column < 20; ++column) {
      const ScreenCell& cell = screen.at(column, row);
      bool differs = false;
      for (int y = row * row_height; y < (row + 1) * row_height; ++y) {
        for (int x = column * cell_width; x < (column + 1) * cell_width; ++x) {
          const Rgb expected = cell.blink ? cell.background : shown.at(x, y);
          ASSERT_EQ(hidden.at(x, y), expected) << column << "," << row;
          differs = differs || !(hidden.at(x, y) == shown.at(x, y));
        }
      }
      if (differs) ++differing_cells;
    }
  }
  // The ten blinking letters change; where a letter shows nothing, neither phase shows it.
  EXPECT_GE(differing_cells, 5);
  EXPECT_LE(differing_cells, 10);
}

TEST_P(MonitorBlink, OverlayLinesCoverWhatItPaints) {
  // With the cells hidden and the cursor shown, the overlay has to reach from the top of row 3,
  // where the first blinking word is, down into row 5.
  const Overlay overlay = text_overlay(
      *frame_, *render_display(display_hardware_of(session_->machine())).text, {false, true});
  const LineBand band = overlay_lines(overlay);
  const int row_height = frame_->cell_height * frame_->line_repeat;
  EXPECT_EQ(band.first, 3 * row_height);
  EXPECT_LE(band.first + band.count, 6 * row_height);
  EXPECT_GT(band.first + band.count, 5 * row_height);  // the cursor, in row 5
}

INSTANTIATE_TEST_SUITE_P(Adapters, MonitorBlink,
                         ::testing::Values(pc::Adapter::kMda, pc::Adapter::kCga,
                                           pc::Adapter::kEgaColour, pc::Adapter::kMcgaColour,
                                           pc::Adapter::kVgaColour, pc::Adapter::kVgaMono));

}  // namespace
}  // namespace pcscreen::frontend::window
