// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "pc/core/virtual_clock.hpp"
#include "pc/sound/speaker.hpp"
#include "sound/sound_session.hpp"

namespace pcscreen::sound {
namespace {

using testing::SoundSession;

constexpr std::uint64_t kStep = pc::VirtualClock::kStepNs;

// The driver's own port operations, with each run of equal ones folded into one entry.
struct PortRun {
  std::string operation;  // "out 43 b6", "in 61"
  std::size_t times;
  friend bool operator==(const PortRun&, const PortRun&) = default;
};

void PrintTo(const PortRun& r, std::ostream* os) {
  *os << r.operation << " x" << r.times;
}

std::string hex2(unsigned value) {
  char text[12];
  std::snprintf(text, sizeof text, "%02x", value);
  return text;
}

std::vector<PortRun> port_runs(const pc::Trace& trace) {
  std::vector<PortRun> runs;
  for (const pc::TraceEvent& e : trace.events()) {
    if (e.depth != 0) continue;
    std::string op;
    if (e.kind == pc::TraceEvent::Kind::kPortOut) {
      op = "out " + hex2(e.port) + " " + hex2(e.value);
    } else if (e.kind == pc::TraceEvent::Kind::kPortIn) {
      op = "in " + hex2(e.port);
    } else {
      continue;
    }
    if (!runs.empty() && runs.back().operation == op) {
      ++runs.back().times;
    } else {
      runs.push_back({op, 1});
    }
  }
  return runs;
}

// The byte each read of port 61h returned, in order.
std::vector<std::uint8_t> system_control_reads(const pc::Trace& trace) {
  std::vector<std::uint8_t> reads;
  for (const pc::TraceEvent& e : trace.events()) {
    if (e.depth == 0 && e.kind == pc::TraceEvent::Kind::kPortIn && e.port == 0x61)
      reads.push_back(e.value);
  }
  return reads;
}

// Counter 2 as a 738 Hz square wave, the speaker on for 30000 steps of the wait, the port
// written back, 800 steps of pause; each wait step is one read of port 61h.
TEST(Beep, ProgramsCounterTwoThenSoundsAndPausesForTheFixedCounts) {
  SoundSession s;
  s.machine.ports().out(0x61, 0x00);
  s.trace_from_here();
  EXPECT_EQ(s.client.beep(), 0);

  const std::uint8_t found = system_control_reads(s.machine.trace()).at(0);
  const std::string on = "out 61 " + hex2(found | 0x03);
  const std::string back = "out 61 " + hex2(found);
  const std::vector<PortRun> expected{{"out 43 b6", 1}, {"out 42 50", 1}, {"out 42 06", 1},
                                      {"in 61", 1},     {on, 1},          {"in 61", 30000},
                                      {back, 1},        {"in 61", 800}};
  EXPECT_EQ(port_runs(s.machine.trace()), expected);
}

TEST(Beep, TheSpeakerRecordsOneToneOfDivisor1616) {
  SoundSession s;
  s.client.beep();
  const pc::Speaker& speaker = s.machine.speaker();
  EXPECT_FALSE(speaker.sounding());
  ASSERT_EQ(speaker.tones().size(), 1u);
  const pc::Speaker::Tone& tone = speaker.tones()[0];
  EXPECT_EQ(tone.divisor, 0x0650);
  EXPECT_DOUBLE_EQ(tone.frequency_hz, 1193182.0 / 1616);
  // The tone lasts the 30000 wait steps (and the write that ends it) of virtual time.
  EXPECT_GE(tone.duration_ns, 30000 * kStep);
  EXPECT_LE(tone.duration_ns, 30002 * kStep);
  // Counter 2 is left programmed: mode 3 with the divisor.
  EXPECT_EQ(speaker.counter(2).mode(), 3);
  EXPECT_EQ(speaker.counter(2).reload(), 0x0650);
}

// Port 61h ends as it was found: every bit that reads back as written keeps its value, whether
// the gate or the speaker bit was already on, and the write that ends the tone is the byte the
// driver read.
TEST(Beep, PortSixtyOneEndsAsItWasFound) {
  for (const std::uint8_t before : {0x00, 0x01, 0x02, 0x04, 0x08, 0x0C, 0x0D}) {
    SCOPED_TRACE(::testing::Message() << "port 61h " << hex2(before));
    SoundSession s;
    s.machine.ports().out(0x61, before);
    s.trace_from_here();
    s.client.beep();

    EXPECT_EQ(s.machine.speaker().control_port() & 0x0F, before);
    EXPECT_EQ(s.machine.ports().in(0x61) & 0x0F, before);
    const std::vector<PortRun> runs = port_runs(s.machine.trace());
    ASSERT_EQ(runs.size(), 8u);
    const std::uint8_t found = system_control_reads(s.machine.trace()).at(0);
    EXPECT_EQ(found & 0x0F, before);
    EXPECT_EQ(runs[4].operation, "out 61 " + hex2(found | 0x03));
    EXPECT_EQ(runs[6].operation, "out 61 " + hex2(found));
    EXPECT_EQ(s.machine.speaker().tones().size(), 1u);
  }
}

// Interrupts are left as the host had them: a timer tick that falls due during the tone is
// taken at once, between the two writes of port 61h.
TEST(Beep, DoesNotHoldOffTheTimerTick) {
  SoundSession s;
  const std::uint64_t to_tick = s.machine.clock().ns_to_next_tick();
  ASSERT_GT(to_tick, 10'000'000u);
  s.machine.advance_ns(to_tick - 10'000'000);  // the tick falls due 10 ms into the tone
  s.trace_from_here();
  s.client.beep();

  const auto& events = s.machine.trace().events();
  std::size_t writes_seen = 0;
  std::size_t ticks_during_tone = 0;
  for (const pc::TraceEvent& e : events) {
    if (e.depth == 0 && e.kind == pc::TraceEvent::Kind::kPortOut && e.port == 0x61) ++writes_seen;
    if (e.kind == pc::TraceEvent::Kind::kHardwareInterrupt && e.vector == 0x08 && writes_seen == 1)
      ++ticks_during_tone;
  }
  EXPECT_EQ(writes_seen, 2u);
  EXPECT_EQ(ticks_during_tone, 1u);
  EXPECT_TRUE(s.machine.interrupts_enabled());
}

}  // namespace
}  // namespace pcscreen::sound
