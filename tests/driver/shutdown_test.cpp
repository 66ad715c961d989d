// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "display/display_types.hpp"
#include "driver/bios_calls.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::driver::testing {
namespace {

using screen::testing::cell;
using screen::testing::TextSession;

// Checks both ways of shutting the driver down against a simulated PC. Suspend frees the images
// and gives back the interrupt vectors but leaves the screen and the display type, so a later init
// can resume; terminate also puts the display back and forgets the type. How terminate does that
// depends on whether start-up saved the video state, which without_state_save prevents. Where BIOS
// calls are counted, tracing begins just before the call under test, so earlier calls stay out of
// the counts.
pc::MachineConfig without_state_save(pc::Adapter adapter) {
  pc::MachineConfig config = pc::MachineConfig::profile(adapter);
  config.state_blocks.reset();
  return config;
}

// Every cell of the 80 x 25 screen as the hardware shows it holds `expected`.
::testing::AssertionResult screen_is(pc::Machine& machine, std::uint16_t expected) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      if (machine.text_cell(col, row) != expected) {
        return ::testing::AssertionFailure() << "(" << col << ", " << row << ") holds " << std::hex
                                             << machine.text_cell(col, row);
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(Suspend, GivesBackImagesAndVectorsAndLeavesTheScreen) {
  TextSession s;
  // The vectors are read before start because the driver replaces them; these are the values
  // suspend has to put back.
  const FarPtr host_break = s.machine.vector(0x1B);
  const FarPtr host_ctrl_c = s.machine.vector(0x23);
  s.start();
  // The attribute travels in the high byte, so 'k' with 0x1700 is expected on the screen as the
  // word 0x176B.
  s.client.fill_rect(0, 0, 80, 25, 'k', 0x1700);
  ASSERT_EQ(s.client.suspend(), 0);
  EXPECT_EQ(s.host.live_blocks(), 0u);
  EXPECT_TRUE(s.host.errors().empty());
  EXPECT_TRUE(s.state().life.shadow.is_null());
  EXPECT_TRUE(s.state().life.mirror.is_null());
  EXPECT_EQ(s.machine.vector(0x1B), host_break);
  EXPECT_EQ(s.machine.vector(0x23), host_ctrl_c);
  EXPECT_TRUE(screen_is(s.machine, cell('k', 0x17)));
  // The last visible row is 24, so a cursor on row 25 is out of sight.
  EXPECT_EQ(s.machine.bios_cursor_position(), (pc::CellPosition{0, 25}));  // hidden
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), display::DT_VGA_COLOR);
}

TEST(Suspend, TwiceInARowFreesNothingTheSecondTime) {
  TextSession s;
  const FarPtr host_break = s.machine.vector(0x1B);
  s.start();
  s.client.suspend();
  const unsigned frees = s.host.calls().free;
  s.machine.trace().enable();
  ASSERT_EQ(s.client.suspend(), 0);
  EXPECT_EQ(s.host.calls().free, frees);
  EXPECT_TRUE(driver_interrupts(s.machine.trace(), 0x21, 0x25).empty());  // no vector set
  EXPECT_EQ(s.machine.vector(0x1B), host_break);
}

TEST(Terminate, RestoresTheDisplayItFound) {
  pc::MachineConfig config = without_state_save(pc::Adapter::kVgaColour);
  TextSession s(config);
  // Row 5 begins 5 * 160 = 800 bytes into text memory, at 80 cells of two bytes a row. It has to
  // be written before start, which samples the attribute there.
  s.machine.memory().write16(0xB8000 + 5 * 160, cell(' ', 0x1E));  // the entry attribute
  const std::uint16_t shape = s.machine.cursor_shape();
  s.start();
  s.client.fill_rect(0, 0, 80, 25, 'z', 0x4F00);
  s.machine.trace().enable();
  ASSERT_EQ(s.client.terminate(), 0);

  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), display::DT_NONE);
  EXPECT_FALSE(s.state().life.started);
  EXPECT_EQ(s.host.live_blocks(), 0u);
  // The blanks carry 1Eh, sampled at start-up, and not the 4Fh of the fill.
  EXPECT_TRUE(screen_is(s.machine, cell(' ', 0x1E)));
  EXPECT_EQ(s.machine.bios_cursor_position(), (pc::CellPosition{0, 0}));
  EXPECT_EQ(s.machine.cursor_shape(), shape);
  const auto modes = video_calls(s.machine.trace(), 0x00);
  ASSERT_EQ(modes.size(), 1u);
  EXPECT_EQ(modes[0].al(), 3);
  // The clear reaches one past the last row and column; the BIOS keeps it to the screen.
  const auto clears = video_calls(s.machine.trace(), 0x06);
  ASSERT_EQ(clears.size(), 1u);
  // An AL of 0 makes function 06h blank the whole window instead of scrolling it.
  EXPECT_EQ(clears[0].al(), 0);
  EXPECT_EQ(clears[0].bh(), 0x1E);
  EXPECT_EQ(clears[0].cx, 0x0000);
  // DH is 19h = 25 and DL is 50h = 80, while the last cell is at row 24, column 79.
  EXPECT_EQ(clears[0].dx, 0x1950);
}

TEST(Terminate, WithASavedStateRestoresItInsteadOfTheMode) {
  TextSession s;  // the VGA profile saves 15 blocks
  s.start();
  // Without a saved state terminate would take the other path, and the counts below would not
  // apply.
  ASSERT_TRUE(s.state().life.state_saved);
  s.machine.trace().enable();
  s.client.terminate();
  EXPECT_EQ(video_calls(s.machine.trace(), 0x1C, 0x02).size(), 1u);
  EXPECT_TRUE(video_calls(s.machine.trace(), 0x00).empty());
  EXPECT_TRUE(video_calls(s.machine.trace(), 0x01).empty());
  EXPECT_EQ(s.machine.bios_cursor_position(), (pc::CellPosition{0, 0}));
}

TEST(Terminate, TypeFiftyNineWithoutSavedStateKeepsTheModeButRestoresShapeAndClears) {
  TextSession s(without_state_save(pc::Adapter::kVgaColour));
  const std::uint16_t shape = s.machine.bios_word(0x60);  // the shape as the BIOS reports it
  s.start();
  // The host asks for a monochrome display whose mode shutdown keeps, and starts again: the
  // driver moves to mode 7.
  s.set_info_word(display::ScreenInfo::kType, display::DT_MONO_KEEP);
  ASSERT_EQ(s.client.init(""), 0);
  ASSERT_EQ(s.machine.bios_byte(0x49), 7);
  s.client.fill_rect(0, 0, 80, 25, 'q', 0x0700);
  s.machine.trace().enable();
  s.client.terminate();
  EXPECT_TRUE(video_calls(s.machine.trace(), 0x00).empty());
  EXPECT_EQ(s.machine.bios_byte(0x49), 7);
  const auto shapes = video_calls(s.machine.trace(), 0x01);
  ASSERT_EQ(shapes.size(), 1u);
  // The shape wanted is the one from before the first start, although the driver has since moved
  // to mode 7.
  EXPECT_EQ(shapes[0].cx, shape);
  EXPECT_EQ(video_calls(s.machine.trace(), 0x06).size(), 1u);
  EXPECT_EQ(s.machine.text_cell(0, 0) & 0xFF, ' ');
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), display::DT_NONE);
}

TEST(Terminate, AfterSuspendRestoresTheDisplayWithNothingLeftToFree) {
  TextSession s(without_state_save(pc::Adapter::kVgaColour));
  s.start();
  s.client.suspend();
  const unsigned frees = s.host.calls().free;
  s.machine.trace().enable();
  ASSERT_EQ(s.client.terminate(), 0);
  EXPECT_EQ(s.host.calls().free, frees);
  // Suspend left the screen alone, so terminate still has it to clear.
  EXPECT_EQ(video_calls(s.machine.trace(), 0x06).size(), 1u);
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), display::DT_NONE);
}

TEST(Terminate, WhenNotStartedOnlyHidesTheCursor) {
  TextSession s;
  s.machine.trace().enable();
  ASSERT_EQ(s.client.terminate(), 0);
  const auto calls = video_calls(s.machine.trace());
  // The calls are taken unfiltered, so a size of 1 rules out a mode set, a clear or a state
  // restore.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].ah(), 0x02);
  EXPECT_EQ(s.host.calls().free, 0u);
}

TEST(Terminate, ThenInitStartsAfreshWithDetection) {
  TextSession s;
  s.start();
  s.client.terminate();
  s.machine.trace().enable();
  ASSERT_EQ(s.client.init(""), 0);
  // Terminate reset the type to DT_NONE, so init asks the BIOS for the display again; after a
  // suspend it would not.
  EXPECT_EQ(video_calls(s.machine.trace(), 0x1A).size(), 1u);
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), display::DT_VGA_COLOR);
  EXPECT_EQ(s.host.live_blocks(), 2u);
}

}  // namespace
}  // namespace pcscreen::driver::testing
