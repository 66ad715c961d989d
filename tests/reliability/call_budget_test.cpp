// SPDX-License-Identifier: MIT
// Every function, driven with hostile arguments on every machine and start-up, stays within
// the door operations docs/RELIABILITY.md allows it for the screen's size.
#include "driver_calls/call_budget.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "driver_calls/driver_call_runner.hpp"
#include "host/call_frame.hpp"
#include "host/session.hpp"
#include "host/session_snapshot.hpp"
#include "pcscreen/function_codes.hpp"
#include "pcscreen/records.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::reliability {
namespace {

using fuzz::ScreenSize;

// Words from plausible to hostile, taken in turn by the argument positions of each case.
constexpr std::array<std::uint16_t, 12> kWords{0,    1,      79,  0x7FFF, 0xFFFF, 80,
                                               3000, 0x8000, 639, 479,    57859,  25};

struct Budgeted {
  std::uint64_t operations = 0;
  std::uint64_t budget = 0;
};

// One started session per machine and options, with a big window swapped in, a second one
// opened over it and not yet swapped, a region and a key ready, so that every function has
// something to work on; every call starts from its snapshot.
class Bench {
 public:
  Bench(const pc::MachineConfig& config, const char* options) : session_(config) {
    host::Client& c = session_.client();
    c.init(options);
    c.fill_rect(0, 0, 0x7FFF, 0x7FFF, 'x', 0x1700);
    const std::uint32_t size = c.measure_window(0, 0, 79, 24, 4);
    window_ = session_.host().program_alloc(std::min<std::uint32_t>(size, 0x9000));
    c.open_window(window_, 0x7100);
    c.swap_window(window_);
    region_ = c.save_region(0, 0, 80, 25);
    // A second window with planes, opened but never swapped, too big to keep cells: its first
    // swap draws what is pending, then the whole screen again as the window's own area.
    fresh_window_ = session_.host().program_alloc(c.measure_window(0, 0, 0x2512, 0x1212, 4));
    c.open_window(fresh_window_, 0x1E00);
    // The costliest cells to draw in graphics: a glyph line that is neither empty nor full on
    // every line of the cell.
    c.fill_rect(0, 0, 0x7FFF, 0x7FFF, 0xBA, 0x1E00);
    lent_ = session_.host().program_alloc(0x2000);
    session_.machine().keyboard().type_text("k");
    snapshot_.emplace(session_);
  }

  // Runs `code` with the argument words `words` (pointers as lent memory, the window or the
  // region where the function takes one) from the snapshot.
  Budgeted call(std::int16_t code, std::size_t variant) {
    snapshot_->restore(session_);
    host::CallFrame frame(code);
    std::size_t k = variant;
    for (const char kind : function_arguments(code)) {
      if (kind == 'w') {
        frame.word(kWords[k++ % kWords.size()]);
        continue;
      }
      switch (code) {
        case FN_INIT:
          frame.ptr(k % 3 == 0 ? FarPtr{} : session_.host().services());
          ++k;
          break;
        case FN_OPEN_WINDOW:
          frame.ptr(window_);
          break;
        case FN_SWAP_WINDOW:
        case FN_CLOSE_WINDOW:
          frame.ptr(variant % 3 == 2 ? fresh_window_ : window_);
          break;
        case FN_RESTORE_REGION:
          frame.ptr(region_);
          break;
        default:
          frame.ptr(variant % 4 == 3 ? FarPtr{} : lent_);
          break;
      }
    }
    pc::Machine& m = session_.machine();
    // Odd variants find the whole screen to be redrawn; every fourth runs in a tick storm.
    if (variant % 2 == 1) session_.client().invalidate();
    const bool storm = variant % 4 == 2;
    m.clock().set_tick_storm(storm);
    const ScreenSize before = size();
    const std::uint64_t start = m.clock().now_ns();
    session_.client().call(frame.words());
    const std::uint64_t operations = (m.clock().now_ns() - start) / pc::VirtualClock::kStepNs;
    const ScreenSize after = size();
    const ScreenSize both{std::max(before.image_cells, after.image_cells),
                          std::max(before.text_cells, after.text_cells),
                          std::max(before.cell_lines, after.cell_lines)};
    m.clock().set_tick_storm(false);
    return {operations,
            storm ? fuzz::storm_call_budget(code, both) : fuzz::call_budget(code, both)};
  }

 private:
  ScreenSize size() {
    const driver::DriverState& s = session_.driver().state();
    return {std::uint32_t{s.display.max_cols} * s.display.max_rows,
            std::uint32_t{s.display.text_cols} * s.display.text_rows, s.graphics.tables.cell_lines};
  }

  host::Session session_;
  FarPtr window_{};
  FarPtr fresh_window_{};
  FarPtr region_{};
  FarPtr lent_{};
  std::optional<host::SessionSnapshot> snapshot_;
};

struct Start {
  std::size_t machine;
  const char* options;
};

std::vector<Start> starts() {
  std::vector<Start> all;
  for (std::size_t m = 0; m < fuzz::machine_choices().size(); ++m)
    for (const char* options : {"", "G", "FM", "GM"})
      all.push_back({m, options});
  return all;
}

class CallBudget : public ::testing::TestWithParam<Start> {};

TEST_P(CallBudget, EveryFunctionStaysWithinItsBudget) {
  const Start& start = GetParam();
  Bench bench(fuzz::machine_choices()[start.machine].config, start.options);
  const bool report = std::getenv("PCSCREEN_CALL_BUDGET_REPORT") != nullptr;
  for (std::int16_t code = -3; code <= 37; ++code) {
    // The shutdowns and the blocking key read need no variants: they take no arguments.
    std::uint64_t most = 0;
    for (std::size_t variant = 0; variant < kWords.size(); ++variant) {
      const Budgeted b = bench.call(code, variant);
      most = std::max(most, b.operations);
      EXPECT_LE(b.operations, b.budget) << "code " << code << " variant " << variant;
    }
    if (report)
      std::printf("%s %s %d %llu\n", fuzz::machine_choices()[start.machine].name, start.options,
                  code, static_cast<unsigned long long>(most));
  }
}

INSTANTIATE_TEST_SUITE_P(MachinesAndOptions, CallBudget, ::testing::ValuesIn(starts()),
                         [](const ::testing::TestParamInfo<Start>& param) {
                           std::string name = fuzz::machine_choices()[param.param.machine].name;
                           name += std::string("_") + param.param.options;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

}  // namespace
}  // namespace pcscreen::reliability
