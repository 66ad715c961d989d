// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "display/display_types.hpp"
#include "driver/bios_calls.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::driver::testing {
namespace {

using screen::testing::cell;
using screen::testing::TextSession;

// Checks what init does to the driver's state and to the simulated machine, and how a second init
// depends on what came before it. A first init, or one after terminate, detects the display and
// reads the options afresh. An init while started keeps the images, vectors and options and zeroes
// the mirror; one after suspend skips detection but allocates new images. Results are read from
// the lifecycle state, the host's block counts and the traced BIOS calls, with tracing enabled
// before init wherever its calls are counted.
pc::MachineConfig profile(pc::Adapter adapter) {
  return pc::MachineConfig::profile(adapter);
}

TEST(Startup, ReturnsTheVersionTextAndBothImages) {
  TextSession s;
  EXPECT_EQ(s.client.init(""), 0);
  EXPECT_EQ(s.client.version(), "2.03");
  EXPECT_EQ(*s.client.version_pointer(), s.state().data.version_text());
  EXPECT_FALSE(s.state().life.shadow.is_null());
  EXPECT_FALSE(s.state().life.mirror.is_null());
  EXPECT_EQ(s.host.live_blocks(), 2u);
  // One word for each cell: 80 * 25 * 2 = 4000 bytes.
  EXPECT_EQ(s.host.arena().size_of(s.state().life.shadow), 80 * 25 * 2);
  EXPECT_TRUE(s.state().life.started);
  EXPECT_TRUE(s.state().life.differential);
}

TEST(Startup, WritesNoVersionPointerThroughANullVersionOut) {
  TextSession s;
  // Address 0 holds interrupt vector 0, so a write through a null far pointer would show up here.
  const std::uint32_t vector0 = s.machine.memory().read32(0);
  const FarPtr services = s.host.services();
  // The frame is built by hand to leave the version pointer null; a far pointer goes in as its
  // offset, then its segment.
  const std::vector<std::uint16_t> frame{FN_INIT, 0, 0, services.offset, services.segment, 0, 0};
  EXPECT_EQ(s.client.call(frame), 0);
  EXPECT_EQ(s.machine.memory().read32(0), vector0);
  EXPECT_TRUE(s.state().life.started);
}

TEST(Startup, ZeroesTheMirrorButLeavesTheShadowToTheHost) {
  TextSession s;
  s.start();
  EXPECT_EQ(s.mirror(), std::vector<std::uint16_t>(2000, 0));
  // This relies on the host handing out blocks that are not already zero; otherwise an untouched
  // shadow would look cleared.
  EXPECT_NE(s.shadow(), std::vector<std::uint16_t>(2000, 0));  // the host's fresh block
}

struct OptionCase {
  const char* name;
  // Optional so that a null options pointer can be told from an empty string; both leave the four
  // options off.
  std::optional<std::string> options;
  bool f, p, g, m;
};

class OptionLetters : public ::testing::TestWithParam<OptionCase> {};

TEST_P(OptionLetters, CountInEitherCaseAndIgnoreEverythingElse) {
  const OptionCase& c = GetParam();
  TextSession s;
  ASSERT_EQ(s.client.init(c.options), 0);
  const LifecycleState& life = s.state().life;
  EXPECT_EQ(life.opt_f != 0, c.f);
  EXPECT_EQ(life.opt_p != 0, c.p);
  EXPECT_EQ(life.opt_g != 0, c.g);
  EXPECT_EQ(life.opt_m != 0, c.m);
  // Option P shows in the display type: a colour VGA becomes its black-and-white variant.
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType),
            c.p ? display::DT_VGA_BW : display::DT_VGA_COLOR);
}

// In the last case the length 3 keeps the NUL and the m inside the string. The driver stops at the
// NUL, so g is set and m stays off.
INSTANTIATE_TEST_SUITE_P(
    Strings, OptionLetters,
    ::testing::Values(OptionCase{"upper", "FPGM", true, true, true, true},
                      OptionCase{"lower", "fpgm", true, true, true, true},
                      OptionCase{"repeated", "ffFF", true, false, false, false},
                      OptionCase{"mixed_in", "x-p 9", false, true, false, false},
                      OptionCase{"other_letters", "abcxyz QRS", false, false, false, false},
                      OptionCase{"empty", "", false, false, false, false},
                      OptionCase{"null_pointer", std::nullopt, false, false, false, false},
                      OptionCase{"stops_at_nul", std::string("g\0m", 3), false, false, true,
                                 false}),
    [](const auto& test) { return std::string(test.param.name); });

struct GuardCase {
  const char* name;
  pc::Adapter adapter;
  const char* options;
  bool guard;
};

class SnowGuard : public ::testing::TestWithParam<GuardCase> {};

// Both conditions are needed: a CGA with only P stays unguarded, and so does a VGA with F. Adding
// P to F on a CGA does not turn the guard off, although it changes the display type.
TEST_P(SnowGuard, IsOnOnlyForACgaWithOptionF) {
  const GuardCase& c = GetParam();
  TextSession s(profile(c.adapter));
  ASSERT_EQ(s.client.init(c.options), 0);
  EXPECT_EQ(s.state().life.snow_guard, c.guard);
}

INSTANTIATE_TEST_SUITE_P(
    Displays, SnowGuard,
    ::testing::Values(GuardCase{"cga_f", pc::Adapter::kCga, "F", true},
                      GuardCase{"cga_lower_f", pc::Adapter::kCga, "f", true},
                      GuardCase{"cga_fp", pc::Adapter::kCga, "FP", true},
                      GuardCase{"cga_without_f", pc::Adapter::kCga, "P", false},
                      GuardCase{"vga_f", pc::Adapter::kVgaColour, "F", false},
                      GuardCase{"ega_f", pc::Adapter::kEgaColour, "F", false},
                      GuardCase{"mda_f", pc::Adapter::kMda, "F", false},
                      GuardCase{"hercules_f", pc::Adapter::kHercules, "F", false},
                      GuardCase{"mcga_f", pc::Adapter::kMcgaColour, "F", false}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(SnowGuardWithOptionP, StaysOnAtEveryLaterStartUpOfTheSameCga) {
  TextSession s(profile(pc::Adapter::kCga));
  ASSERT_EQ(s.client.init("FP"), 0);
  // Option P has replaced the CGA type by its black-and-white variant. The later inits start from
  // that type, so the guard decision has to accept it as a CGA too.
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), display::DT_CGA_BW);
  EXPECT_TRUE(s.state().life.snow_guard);
  ASSERT_EQ(s.client.init("FP"), 0);  // repeated while started: type 48 already
  EXPECT_TRUE(s.state().life.snow_guard);
  s.client.suspend();
  ASSERT_EQ(s.client.init("FP"), 0);  // resumed
  EXPECT_TRUE(s.state().life.snow_guard);
}

TEST(Startup, ARepeatedInitKeepsTheOptionsOfTheFirst) {
  TextSession s(profile(pc::Adapter::kCga));
  ASSERT_EQ(s.client.init("F"), 0);
  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_NE(s.state().life.opt_f, 0);
  EXPECT_TRUE(s.state().life.snow_guard);
}

TEST(Startup, AnInitAfterTerminateForgetsThePreviousOptions) {
  TextSession s;
  ASSERT_EQ(s.client.init("MF"), 0);
  s.client.terminate();
  // Terminate ended the first session, so this empty string counts, and M and F are both off.
  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_EQ(s.state().life.opt_m, 0);
  EXPECT_EQ(s.state().life.opt_f, 0);
}

struct StateCase {
  const char* name;
  std::optional<std::uint16_t> blocks;  // the 64-byte blocks 1C00h reports; empty: unsupported
  bool saved;
};

class VideoState : public ::testing::TestWithParam<StateCase> {};

TEST_P(VideoState, IsSavedOnlyWhenItFitsTheBuffer) {
  const StateCase& c = GetParam();
  pc::MachineConfig config = profile(pc::Adapter::kVgaColour);
  config.state_blocks = c.blocks;
  TextSession s(config);
  s.machine.trace().enable();
  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_EQ(s.state().life.state_saved, c.saved);
  EXPECT_EQ(video_calls(s.machine.trace(), 0x1C, 0x01).size(), c.saved ? 1u : 0u);
  // The cursor shape is read only when the state is not saved.
  EXPECT_EQ(video_calls(s.machine.trace(), 0x03).size(), c.saved ? 0u : 1u);

  // Start-up's calls are dropped here, so the counts below belong to terminate alone. It either
  // restores the saved state or sets the mode and cursor shape, not both.
  s.machine.trace().clear();
  s.client.terminate();
  EXPECT_EQ(video_calls(s.machine.trace(), 0x1C, 0x02).size(), c.saved ? 1u : 0u);
  EXPECT_EQ(video_calls(s.machine.trace(), 0x00).size(), c.saved ? 0u : 1u);
  EXPECT_EQ(video_calls(s.machine.trace(), 0x01).size(), c.saved ? 0u : 1u);
}

// The limit lies at 1024 bytes: 16 blocks * 64 = 1024 still fit, while 17 * 64 = 1088 do not and
// are treated like a BIOS without the function.
INSTANTIATE_TEST_SUITE_P(Sizes, VideoState,
                         ::testing::Values(StateCase{"960_bytes", 15, true},
                                           StateCase{"1024_bytes", 16, true},
                                           StateCase{"1088_bytes", 17, false},
                                           StateCase{"unsupported", std::nullopt, false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Desqview, KeepsTheCursorShapeInsteadOfTheStateAndDrawsIntoItsBuffer) {
  pc::MachineConfig config = profile(pc::Adapter::kVgaColour);
  config.desqview.present = true;
  TextSession s(config);
  s.machine.trace().enable();
  const std::uint16_t shape = s.machine.bios_word(0x60);  // the shape as the BIOS reports it
  s.start();
  EXPECT_EQ(s.state().life.dv_version, config.desqview.version);
  EXPECT_FALSE(s.state().life.state_saved);
  // A VGA would otherwise save its state through function 1Ch; under DESQview not even the size is
  // asked for.
  EXPECT_TRUE(video_calls(s.machine.trace(), 0x1C).empty());
  EXPECT_EQ(s.state().life.entry_cursor_shape, shape);
  const FarPtr buffer{0x0000, config.desqview.buffer_segment};
  EXPECT_EQ(s.state().life.video_buffer, buffer);

  s.client.write_text(2, 1, "dv", 0x1700);
  // Row 1, column 2 is word 1 * 80 + 2 = 82 of the buffer.
  EXPECT_EQ(s.word_at(buffer, 80 + 2), cell('d', 0x17));
  EXPECT_EQ(s.machine.text_cell(2, 1), cell(' ', 0x07));  // the real screen is DESQview's

  s.machine.trace().clear();
  s.client.terminate();
  const auto shapes = video_calls(s.machine.trace(), 0x01);
  ASSERT_EQ(shapes.size(), 1u);
  EXPECT_EQ(shapes[0].cx, shape);
}

TEST(Startup, SamplesTheAttributeAtRowFiveAndLeavesTheCursorThere) {
  TextSession s;
  s.machine.memory().write16(0xB8000 + 5 * 160, cell('S', 0x1E));
  s.start();
  EXPECT_EQ(s.state().life.entry_attribute, 0x1E);
  EXPECT_EQ(s.machine.bios_cursor_position(), (pc::CellPosition{0, 5}));
}

TEST(Startup, SetsTheTextModeOnlyWhenTheEntryModeIsAnother) {
  // Mode 3 is already the mode wanted, so no set is expected; mode 1, with 40 columns, has to be
  // changed. A fresh session for each keeps one run's state out of the other.
  for (const std::uint8_t mode : {std::uint8_t{3}, std::uint8_t{1}}) {
    pc::MachineConfig config = profile(pc::Adapter::kVgaColour);
    config.video_mode = mode;
    TextSession s(config);
    s.machine.trace().enable();
    s.start();
    const auto sets = video_calls(s.machine.trace(), 0x00);
    if (mode == 3) {
      EXPECT_TRUE(sets.empty());
    } else {
      ASSERT_EQ(sets.size(), 1u);
      EXPECT_EQ(sets[0].al(), 3);
    }
    EXPECT_EQ(s.machine.bios_byte(0x49), 3);
  }
}

TEST(Startup, InitWhileStartedKeepsImagesAndVectorsAndZeroesTheMirror) {
  TextSession s;
  const FarPtr host_break = s.machine.vector(0x1B);
  s.start();
  s.client.fill_rect(0, 0, 80, 25, 'x', 0x0700);
  const FarPtr shadow = s.state().life.shadow;
  const unsigned allocs = s.host.calls().alloc;
  ASSERT_EQ(s.client.init(""), 0);
  EXPECT_EQ(s.host.calls().alloc, allocs);
  EXPECT_EQ(s.state().life.shadow, shadow);
  EXPECT_EQ(s.mirror(), std::vector<std::uint16_t>(2000, 0));
  // Were the vector saved again, the driver's own handler would be taken for the host's, and
  // shutdown would put that back.
  EXPECT_EQ(s.state().life.old_break_vector, host_break);  // not the break handler itself
  // Takes away the calls made by the fill, so the next take holds only those of write_text.
  s.take_writer_calls();
  s.client.write_text(0, 0, "x", 0x0700);  // unchanged cell, but the mirror was zeroed
  EXPECT_EQ(s.take_writer_calls(), (std::vector<screen::WriterCall>{{0, 0, 1, 1}}));
}

TEST(Startup, ResumingAfterSuspendSkipsDetectionAndGetsFreshImages) {
  TextSession s;
  s.start();
  s.client.suspend();
  EXPECT_EQ(s.host.live_blocks(), 0u);
  s.machine.trace().enable();
  ASSERT_EQ(s.client.init(""), 0);
  // Functions 1Ah and 0Fh ask for the display and the current mode; the type kept by suspend makes
  // both needless.
  EXPECT_TRUE(video_calls(s.machine.trace(), 0x1A).empty());
  EXPECT_TRUE(video_calls(s.machine.trace(), 0x0F).empty());
  EXPECT_EQ(s.host.live_blocks(), 2u);
  EXPECT_EQ(s.mirror(), std::vector<std::uint16_t>(2000, 0));
}

TEST(Startup, FailedAllocationsAreCountedAndTheRestGoesOn) {
  TextSession s;
  // The second allocation is the mirror's: the shadow comes first and succeeds, and init returns
  // 1, the number of failures.
  s.host.fail_alloc_call(2);
  EXPECT_EQ(s.client.init(""), 1);
  EXPECT_EQ(s.client.version(), "2.03");
  EXPECT_FALSE(s.state().life.shadow.is_null());
  EXPECT_TRUE(s.state().life.mirror.is_null());
  EXPECT_EQ(s.machine.routine_name(s.machine.vector(0x1B)), "break handler");
  // A later FN_INIT asks again for the image that is missing, and only for it.
  EXPECT_EQ(s.client.init(""), 0);
  EXPECT_FALSE(s.state().life.mirror.is_null());
  // Two blocks, not three: the shadow from the first init was kept.
  EXPECT_EQ(s.host.live_blocks(), 2u);
}

}  // namespace
}  // namespace pcscreen::driver::testing
