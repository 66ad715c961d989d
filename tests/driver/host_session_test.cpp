// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pc/core/machine_config.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::driver::testing {
namespace {

using screen::WriterCall;
using screen::testing::TextSession;

// The runs of cells, row by row and left to right, in which `now` differs from `before`:
// what a refresh that compares with the mirror must hand to the writer.
std::vector<WriterCall> changed_runs(const std::vector<std::uint16_t>& before,
                                     const std::vector<std::uint16_t>& now, std::uint32_t cols) {
  // Equal images give an empty list, so a call that changes nothing must cause no writer call.
  // Both images must hold the same number of words, in whole rows of `cols`, since `before` is
  // indexed with the positions of `now` unchecked.
  std::vector<WriterCall> runs;
  for (std::uint32_t row = 0; row * cols < now.size(); ++row) {
    std::uint32_t col = 0;
    while (col < cols) {
      const std::uint32_t i = row * cols + col;
      if (before[i] == now[i]) {
        ++col;
        continue;
      }
      // The run stops at the end of its row even if the next row differs from its first cell. With
      // 80 columns and cells 2, 3 and 5 of row 1 changed, the runs are {2, 1, 2, 1} and {5, 1, 1,
      // 1}.
      std::uint32_t end = col;
      while (end < cols && before[row * cols + end] != now[row * cols + end])
        ++end;
      runs.push_back({static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row),
                      static_cast<std::uint16_t>(end - col), 1});
      col = end;
    }
  }
  return runs;
}

// A whole host session on one machine profile: every call that completes a refresh must leave
// the displayed screen equal to the shadow image, after writer calls for exactly the runs that
// changed (or one call for the whole screen after FN_INVALIDATE).
struct SessionCase {
  pc::Adapter adapter;
  const char* options;
};

class HostSession : public ::testing::TestWithParam<SessionCase> {
 protected:
  HostSession() : s(pc::MachineConfig::profile(GetParam().adapter)) {}

  // kChangedRuns wants exactly the runs of `changed_runs`, kWholeScreen a single call covering all
  // rows and columns, and kDeferred no call at all.
  enum class Expect { kChangedRuns, kWholeScreen, kDeferred };

  void step(const std::string& what, const std::function<void()>& call,
            Expect expect = Expect::kChangedRuns) {
    SCOPED_TRACE(what);
    // Copied before the call, because a refresh brings the mirror up to date and the old contents
    // could no longer be compared.
    const std::vector<std::uint16_t> mirror_before = s.mirror();
    call();
    const std::vector<WriterCall> calls = s.take_writer_calls();
    if (expect == Expect::kDeferred) {
      // The image checks below are skipped here: the shadow may be ahead of the mirror until a
      // later step refreshes.
      EXPECT_TRUE(calls.empty());
      return;
    }
    const std::vector<std::uint16_t> shadow = s.shadow();
    if (expect == Expect::kWholeScreen) {
      EXPECT_EQ(calls, (std::vector<WriterCall>{{0, 0, s.columns(), s.rows()}}));
    } else {
      // Expected runs come from the shadow after the call, so no step spells out what an adapter
      // makes of an attribute. Rows in both images lie `max_cols()` words apart, while the screen
      // loop below visits `columns()` cells of each.
      EXPECT_EQ(calls, changed_runs(mirror_before, shadow, s.max_cols()));
    }
    EXPECT_EQ(s.mirror(), shadow);
    // The screen as the adapter shows it, through its CRTC, mode and video memory.
    for (std::uint32_t row = 0; row < s.rows(); ++row) {
      for (std::uint32_t col = 0; col < s.columns(); ++col) {
        // A mismatch leaves this step at its first wrong cell, but the test body still goes on to
        // the next step.
        ASSERT_EQ(s.machine.text_cell(static_cast<int>(col), static_cast<int>(row)),
                  shadow[row * s.max_cols() + col])
            << "(" << col << ", " << row << ")";
      }
    }
  }

  TextSession s;
};

// The steps share one session, so each starts from the screen the previous one left, and moving a
// step changes the runs of those after it.
TEST_P(HostSession, StartsDrawsDefersInvalidatesSavesSuspendsResumesAndTerminates) {
  host::Client& c = s.client;
  s.start(GetParam().options);
  ASSERT_EQ(s.client.version(), "2.03");
  const std::uint16_t cols = s.columns();
  const std::uint16_t rows = s.rows();

  step("blank screen", [&] { c.fill_rect(0, 0, cols, rows, ' ', 0x0700); });
  step("title", [&] { c.write_text(2, 0, "pcscreen session", 0x1F00); });
  step("box", [&] { c.fill_rect(10, 5, 30, 8, 0xB1, 0x3100); });
  step("same text again", [&] { c.write_text(2, 0, "pcscreen session", 0x1F00); });
  // Only the case of the title's first letter changes, so the expected call is the single cell {2,
  // 0, 1, 1}.
  step("one letter", [&] { c.write_text(2, 0, "P", 0x1F00); });
  step("recolour", [&] { c.set_rect_attr(12, 6, 5, 3, 0x4E00); });
  step("scroll up", [&] { c.scroll_up(10, 5, 30, 8, '-', 0x0700); });
  step("scroll down", [&] { c.scroll_down(0, 0, cols, rows, ' ', 0x0700); });

  step(
      "begin", [&] { c.begin_update(); }, Expect::kDeferred);
  step(
      "deferred text", [&] { c.write_text(0, 3, "left", 0x0700); }, Expect::kDeferred);
  step(
      "deferred fill", [&] { c.fill_rect(70, 20, 5, 2, '#', 0x2A00); }, Expect::kDeferred);
  // The mirror still dates from before the deferred steps, so both changes come out together: {0,
  // 3, 4, 1} for the text, then {70, 20, 5, 1} and {70, 21, 5, 1} for the two rows of the fill.
  step("end", [&] { c.end_update(); });

  FarPtr block{};
  step("save", [&] { block = c.save_region(10, 5, 12, 4); });
  ASSERT_FALSE(block.is_null());
  step("cover", [&] { c.fill_rect(10, 5, 12, 4, '*', 0x5D00); });
  step("restore elsewhere", [&] { c.restore_region(block, 40, 15); });

  step(
      "invalidate", [&] { c.invalidate(); }, Expect::kDeferred);
  // The whole screen is expected although no cell was drawn since the last refresh; comparing with
  // the mirror would give no runs.
  step(
      "flush", [&] { c.flush(); }, Expect::kWholeScreen);
  step("after invalidation", [&] { c.write_text(0, rows - 1, "bottom line", 0x0700); });

  ASSERT_EQ(c.suspend(), 0);
  // Suspending must already return every host block, not leave that to FN_TERMINATE.
  EXPECT_EQ(s.host.live_blocks(), 0u);
  ASSERT_EQ(c.init(GetParam().options), 0);
  step("redraw after resume", [&] { c.fill_rect(0, 0, cols, rows, '.', 0x0700); });
  step("text after resume", [&] { c.write_text(5, 5, "resumed", 0x0F00); });

  ASSERT_EQ(c.terminate(), 0);
  EXPECT_EQ(s.host.live_blocks(), 0u);
  EXPECT_TRUE(s.host.errors().empty());
  EXPECT_EQ(s.info_word(display::ScreenInfo::kType), 0);
  // The mask drops the attribute byte. This cell held '.' since the redraw after the resume, so a
  // space shows that terminating cleared the screen.
  EXPECT_EQ(s.machine.text_cell(0, 0) & 0xFF, ' ');
}

INSTANTIATE_TEST_SUITE_P(
    Profiles, HostSession,
    ::testing::Values(
        SessionCase{pc::Adapter::kMda, ""}, SessionCase{pc::Adapter::kHercules, ""},
        SessionCase{pc::Adapter::kCga, ""}, SessionCase{pc::Adapter::kCga, "F"},
        SessionCase{pc::Adapter::kCga, "FP"}, SessionCase{pc::Adapter::kEgaColour, ""},
        SessionCase{pc::Adapter::kEgaColour, "P"}, SessionCase{pc::Adapter::kEgaMono, ""},
        SessionCase{pc::Adapter::kEgaCgaMonitor, ""}, SessionCase{pc::Adapter::kMcgaColour, ""},
        SessionCase{pc::Adapter::kMcgaMono, ""}, SessionCase{pc::Adapter::kMcgaDigital, ""},
        SessionCase{pc::Adapter::kVgaColour, ""}, SessionCase{pc::Adapter::kVgaColour, "P"},
        SessionCase{pc::Adapter::kVgaMono, ""}),
    [](const auto& test) {
      // Test names may hold only letters, digits and underscores, hence the replaced hyphens. The
      // options are appended because adapters recur in the list, and names must be unique.
      std::string name(pc::adapter_name(test.param.adapter));
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      if (*test.param.options != '\0') name += std::string("_") + test.param.options;
      return name;
    });

}  // namespace
}  // namespace pcscreen::driver::testing
