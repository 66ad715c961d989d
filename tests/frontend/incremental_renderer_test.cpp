// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/cli/test_card.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"
#include "pc/video/vga.hpp"
#include "platform/regs.hpp"

namespace pcscreen::frontend {
namespace {

// A machine showing a test card, with a renderer that has painted one frame of it.
struct LiveScreen {
  // One frame is rendered before the constructor ends, so the renderer already holds a picture and
  // the next frame's changed lines measure only what the test does in between.
  LiveScreen(pc::Adapter adapter, int rows, TestCardKind kind)
      : machine(test_card_machine(adapter, rows, kind)) {
    draw_test_card(machine, kind);
    renderer.render(display_hardware_of(machine));
  }
  // Goes through the renderer that has the earlier frames behind it, so a line it wrongly leaves
  // alone shows up as a difference from fresh_picture().
  const ScreenPicture& next_frame() { return renderer.render(display_hardware_of(machine)); }
  // Bypasses the renderer member altogether, so nothing kept from an earlier frame can reach this
  // picture; that makes it the reference for the kept one.
  ScreenPicture fresh_picture() const { return render_display(display_hardware_of(machine)); }
  // The high byte of AX selects the BIOS video function and the low byte its subfunction or
  // argument: 0x0200 places the cursor, 0x0012 sets mode 12h.
  void video_bios(std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                  std::uint16_t dx = 0) {
    platform::Regs regs;
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    regs.dx = dx;
    machine.interrupt(0x10, regs);
  }

  pc::Machine machine;
  Renderer renderer;
};

// The sizes are compared first because the loops run over the fresh picture's bounds and index
// both images with them. A failed ASSERT leaves only this helper; the calling test carries on.
void expect_same_picture(const ScreenPicture& kept, const ScreenPicture& fresh) {
  ASSERT_EQ(kept.image.width(), fresh.image.width());
  ASSERT_EQ(kept.image.height(), fresh.image.height());
  for (int y = 0; y < fresh.image.height(); ++y) {
    for (int x = 0; x < fresh.image.width(); ++x) {
      // Stops at the first differing pixel. A 720 by 400 frame has 288,000 of them, and one wrong
      // band would otherwise bury the report.
      if (!(kept.image.at(x, y) == fresh.image.at(x, y))) {
        ADD_FAILURE() << "first difference at " << x << "," << y;
        return;
      }
    }
  }
  // Both pictures must agree on having text before either is dereferenced; in a graphics mode both
  // are without it and the comparison ends at the return.
  ASSERT_EQ(kept.text.has_value(), fresh.text.has_value());
  if (!fresh.text) return;
  for (int row = 0; row < fresh.text->rows(); ++row) {
    for (int col = 0; col < fresh.text->columns(); ++col)
      ASSERT_EQ(kept.text->at(col, row), fresh.text->at(col, row)) << col << "," << row;
  }
}

struct ChangeCase {
  std::string name;
  TestCardKind kind;
  // Runs between the constructor's frame and the next one, and may touch memory, planes or BIOS
  // state.
  std::function<void(LiveScreen&)> change;
  LineBand expected;  // the scan lines painted again
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const ChangeCase& c, std::ostream* os) {
  *os << c.name;
}

// The plain TESTs below share this suite name but not the fixture; the parameterised cases run
// under the prefix Changes/.
class KeptFrame : public testing::TestWithParam<ChangeCase> {};

TEST_P(KeptFrame, PaintsAgainOnlyWhatChangedAndMatchesAFreshPicture) {
  const ChangeCase& c = GetParam();
  // On this adapter 25 rows means cells of 16 scan lines, which the text cases rely on when they
  // give their bands as multiples of 16.
  LiveScreen screen(pc::Adapter::kVgaColour, 25, c.kind);
  c.change(screen);
  const ScreenPicture& kept = screen.next_frame();
  EXPECT_EQ(screen.renderer.changed_lines(), c.expected);
  expect_same_picture(kept, screen.fresh_picture());
  // Nothing changes between these two frames, so the band must be empty. A renderer that painted a
  // change but did not record it as seen would paint it again here.
  screen.next_frame();
  EXPECT_TRUE(screen.renderer.changed_lines().empty()) << "a second frame has nothing new";
}

// Each cell from here on is two bytes, the character first and the attribute after it.
constexpr std::uint32_t kText = 0xB8000;

INSTANTIATE_TEST_SUITE_P(
    Changes, KeptFrame,
    testing::Values(ChangeCase{"Nothing", TestCardKind::kText, [](LiveScreen&) {}, {}},
                    ChangeCase{"OneCharacter",
                               TestCardKind::kText,
                               [](LiveScreen& s) {
                                 s.machine.memory().write8(kText + (12 * 80 + 40) * 2, 'Q');
                               },
                               {12 * 16, 16}},
                    ChangeCase{"OneAttributeOnTwoRows",
                               TestCardKind::kText,
                               [](LiveScreen& s) {
                                 s.machine.memory().write8(kText + (3 * 80 + 5) * 2 + 1, 0x4E);
                                 s.machine.memory().write8(kText + (20 * 80 + 79) * 2 + 1, 0x4E);
                               },
                               {3 * 16, 18 * 16}},
                    ChangeCase{
                        "Palette",
                        TestCardKind::kText,
                        [](LiveScreen& s) { s.video_bios(0x1000, 0x3F01); },  // colour 1 to white
                        {0, 400}},
                    ChangeCase{"ModeSwitch",
                               TestCardKind::kText,
                               [](LiveScreen& s) { s.video_bios(0x0012); },
                               {0, 480}},
                    ChangeCase{"OnePlaneByte",
                               TestCardKind::kPlanar,
                               [](LiveScreen& s) {
                                 pc::Vga& vga = *s.machine.vga();
                                 vga.set_planes_at(300 * 80 + 7,
                                                   vga.planes_at(300 * 80 + 7) ^ 0x0F000F00u);
                               },
                               {300, 1}},
                    ChangeCase{"PlaneBytesOnTwoLines",
                               TestCardKind::kPlanar,
                               [](LiveScreen& s) {
                                 pc::Vga& vga = *s.machine.vga();
                                 vga.set_planes_at(10 * 80, ~vga.planes_at(10 * 80));
                                 vga.set_planes_at(479 * 80 + 79, ~vga.planes_at(479 * 80 + 79));
                               },
                               {10, 470}},
                    ChangeCase{"DacColour",
                               TestCardKind::kPlanar,
                               [](LiveScreen& s) {
                                 s.video_bios(0x1010, 0x0000, 0x3F00, 0x3F00);  // DAC 0 to white
                               },
                               {0, 480}}),
    [](const testing::TestParamInfo<ChangeCase>& param_info) { return param_info.param.name; });

TEST(KeptFrame, CursorMovePaintsTheRowsItLeftAndReached) {
  LiveScreen screen(pc::Adapter::kVgaColour, 25, TestCardKind::kText);
  screen.video_bios(0x0200, 0, 0, 0x0300);  // row 3
  // This frame puts the cursor on row 3 into the kept picture. Without it the band would also
  // reflect the move from wherever the cursor stood at first.
  screen.next_frame();
  screen.video_bios(0x0200, 0, 0, 0x0A05);  // row 10
  const ScreenPicture& kept = screen.next_frame();
  EXPECT_EQ(screen.renderer.changed_lines(), (LineBand{3 * 16, 8 * 16}));
  expect_same_picture(kept, screen.fresh_picture());
}

TEST(KeptFrame, TextWithoutPaintingMatchesTheRenderedText) {
  for (const int rows : {25, 50}) {
    LiveScreen screen(pc::Adapter::kVgaColour, rows, TestCardKind::kText);
    // Reads the cells without producing an image; it must still agree cell by cell with the text
    // that comes along with a rendered picture.
    const std::optional<TextScreen> text = read_display_text(display_hardware_of(screen.machine));
    ASSERT_TRUE(text.has_value());
    const ScreenPicture fresh = screen.fresh_picture();
    ASSERT_EQ(text->rows(), fresh.text->rows());
    for (int row = 0; row < text->rows(); ++row) {
      for (int col = 0; col < text->columns(); ++col)
        ASSERT_EQ(text->at(col, row), fresh.text->at(col, row));
    }
  }
  // Mode graphics hold no character cells, so the result is an empty optional and not a blank text
  // screen.
  LiveScreen graphics(pc::Adapter::kVgaColour, 25, TestCardKind::kPlanar);
  EXPECT_FALSE(read_display_text(display_hardware_of(graphics.machine)).has_value());
}

// A renderer keeps the attributes' colours from frame to frame; moved into another, it goes on
// in that one: its pictures are the fresh ones, before and after a palette change.
TEST(KeptFrame, ARendererMovedIntoAnotherGoesOnPaintingTheScreen) {
  LiveScreen screen(pc::Adapter::kVgaColour, 25, TestCardKind::kText);
  // Only the renderer moves. The machine stays in the LiveScreen, so both renderers can go on
  // being given the same display hardware.
  Renderer moved = std::move(screen.renderer);
  expect_same_picture(moved.render(display_hardware_of(screen.machine)), screen.fresh_picture());
  screen.video_bios(0x1000, 0x3F01);  // palette register 1 to white
  expect_same_picture(moved.render(display_hardware_of(screen.machine)), screen.fresh_picture());
}

// The renderer moved from is left with nothing kept: it paints the whole screen afresh, in text
// and in graphics, rather than a picture whose size no longer has its bytes.
TEST(KeptFrame, ARendererMovedFromPaintsAfresh) {
  for (TestCardKind kind : {TestCardKind::kText, TestCardKind::kPlanar}) {
    LiveScreen screen(pc::Adapter::kVgaColour, 25, kind);
    (void)screen.renderer.render(display_hardware_of(screen.machine));
    // The render before this has given the renderer a picture to lose; from here on,
    // screen.renderer is used on purpose in its moved-from state.
    Renderer taken = std::move(screen.renderer);
    expect_same_picture(screen.renderer.render(display_hardware_of(screen.machine)),
                        screen.fresh_picture());
    // Painted after the moved-from renderer has painted, so this also shows that the two do not
    // disturb each other's kept picture.
    expect_same_picture(taken.render(display_hardware_of(screen.machine)), screen.fresh_picture());
  }
}

}  // namespace
}  // namespace pcscreen::frontend
