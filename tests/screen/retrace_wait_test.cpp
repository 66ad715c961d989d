// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "pc/core/port_bus.hpp"
#include "pc/core/trace.hpp"
#include "screen/text_session.hpp"

namespace pcscreen::screen::testing {
namespace {

// Stands in for the CGA status port 3DAh. Bit 0 follows a fixed irregular pattern; every read
// notes the bit it returned, whether interrupts were enabled and how many of the watched cells
// had reached video memory by then.
class RetraceProbe : public pc::PortDevice {
 public:
  struct Read {
    bool retrace;
    bool interrupts_enabled;
    int stored;
  };

  RetraceProbe(pc::Machine& machine, std::function<int()> stored)
      : machine_(machine), stored_(std::move(stored)) {
    machine_.ports().attach(0x3DA, 0x3DA, *this);
  }
  ~RetraceProbe() override { machine_.ports().detach(0x3DA, 0x3DA); }

  std::uint8_t in(std::uint16_t) override {
    static constexpr bool kPattern[] = {true, true, false, false, false, true, true, false, true};
    const bool retrace = kPattern[next_++ % std::size(kPattern)];
    reads.push_back({retrace, machine_.interrupts_enabled(), stored_()});
    return retrace ? 0x09 : 0x00;
  }
  void out(std::uint16_t, std::uint8_t) override {}

  std::vector<Read> reads;

 private:
  pc::Machine& machine_;
  std::function<int()> stored_;
  std::size_t next_ = 0;
};

// Each cell reached video memory right after a read that found a retrace beginning: bit 0 at
// 1 after a read that found it 0. `total` is the number of cells stored by the end.
::testing::AssertionResult every_store_follows_a_retrace_edge(
    const std::vector<RetraceProbe::Read>& reads, int total) {
  for (std::size_t i = 0; i < reads.size(); ++i) {
    const int after = i + 1 < reads.size() ? reads[i + 1].stored : total;
    if (after == reads[i].stored) continue;
    if (after != reads[i].stored + 1) {
      return ::testing::AssertionFailure() << "two cells stored without a wait after read " << i;
    }
    if (!reads[i].retrace || i == 0 || reads[i - 1].retrace) {
      return ::testing::AssertionFailure()
             << "a cell stored after read " << i << ", which was no retrace edge";
    }
  }
  return ::testing::AssertionSuccess();
}

class RetraceWait : public ::testing::Test {
 protected:
  void start(const char* options) {
    s.start(options);
    s.client.fill_rect(0, 0, 80, 25, ' ', 0x0700);
  }
  TextSession s{pc::MachineConfig::profile(pc::Adapter::kCga)};
};

TEST_F(RetraceWait, WithOptionFEachCellIsStoredAtTheStartOfARetraceWithInterruptsOff) {
  start("F");
  const std::uint16_t expected[] = {cell('a', 0x07), cell('b', 0x07), cell('c', 0x07)};
  RetraceProbe probe(s.machine, [&] {
    int n = 0;
    for (int k = 0; k < 3; ++k)
      n += s.video_cell(10 + k, 3) == expected[k] ? 1 : 0;
    return n;
  });
  s.client.write_text(10, 3, "abc", 0x0700);
  ASSERT_FALSE(probe.reads.empty());
  EXPECT_TRUE(every_store_follows_a_retrace_edge(probe.reads, 3));
  for (const RetraceProbe::Read& read : probe.reads)
    EXPECT_FALSE(read.interrupts_enabled);
  EXPECT_TRUE(s.machine.interrupts_enabled());
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(RetraceWait, InterruptsAreEnabledAgainAfterEveryRow) {
  start("F");
  // A presentation of two video rows of three cells, drawn by one writer call.
  s.set_info_word(display::ScreenInfo::kColumns, 3);
  s.set_info_word(display::ScreenInfo::kRows, 2);
  s.client.fill_rect(0, 0, 3, 2, '#', 0x0700);  // image rows are still 80 cells
  for (int k = 0; k < 6; ++k)
    s.machine.memory().write16(0xB8000 + k * 2, 0);  // to be redrawn
  RetraceProbe probe(s.machine, [&] {
    int n = 0;
    for (int k = 0; k < 6; ++k)
      n += s.video_cell(k % 3, k / 3) == s.shadow_cell(k % 3, k / 3);
    return n;
  });
  s.take_writer_calls();
  s.machine.trace().enable();
  s.machine.clock().set_tick_storm(true);  // a timer tick at every operation with interrupts on
  s.client.invalidate();
  s.client.flush();
  s.machine.clock().set_tick_storm(false);
  ASSERT_EQ(s.take_writer_calls(), (std::vector<WriterCall>{{0, 0, 3, 2}}));

  // Timer interrupts delivered between two consecutive status reads, per gap.
  std::vector<int> ticks_between;
  for (const pc::TraceEvent& e : s.machine.trace().events()) {
    if (e.depth != 0) continue;
    if (e.kind == pc::TraceEvent::Kind::kPortIn && e.port == 0x3DA) {
      ticks_between.push_back(0);
    } else if (e.kind == pc::TraceEvent::Kind::kHardwareInterrupt && !ticks_between.empty()) {
      ++ticks_between.back();
    }
  }
  ASSERT_EQ(ticks_between.size(), probe.reads.size());
  for (std::size_t i = 0; i + 1 < probe.reads.size(); ++i) {
    EXPECT_FALSE(probe.reads[i].interrupts_enabled);
    // Only between the last wait of the first row and the first wait of the second.
    const bool row_boundary = probe.reads[i].stored == 2 && probe.reads[i + 1].stored == 3;
    EXPECT_EQ(ticks_between[i] > 0, row_boundary) << "gap after read " << i;
  }
  EXPECT_TRUE(every_store_follows_a_retrace_edge(probe.reads, 6));
}

TEST_F(RetraceWait, WithoutOptionFTheStatusPortIsNotRead) {
  start("");
  RetraceProbe probe(s.machine, [] { return 0; });
  s.client.write_text(10, 3, "abc", 0x0700);
  EXPECT_TRUE(probe.reads.empty());
  EXPECT_TRUE(s.video_shows_shadow());
}

TEST_F(RetraceWait, AStatusPortThatNeverChangesDoesNotHangTheWriter) {
  start("F");
  s.machine.ports().detach(0x3DA, 0x3DA);  // nothing answers: every read floats to FFh
  s.client.write_text(0, 0, "x", 0x0700);
  EXPECT_EQ(s.video_cell(0, 0), cell('x', 0x07));
}

TEST_F(RetraceWait, WithTheEmulatedCgaTheGuardedScreenEqualsTheShadow) {
  start("FP");
  s.client.write_text(0, 12, "black and white, without snow", 0x0100);
  EXPECT_TRUE(s.video_shows_shadow());
  s.client.suspend();
  ASSERT_EQ(s.client.init("FP"), 0);
  s.client.fill_rect(0, 0, 80, 25, '.', 0x0700);
  EXPECT_TRUE(s.state().life.snow_guard);
  EXPECT_TRUE(s.video_shows_shadow());
}

}  // namespace
}  // namespace pcscreen::screen::testing
