// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstdint>

#include "pc/core/machine_core.hpp"
#include "pc/sound/speaker.hpp"

namespace pcscreen::pc {
namespace {

// Drives the speaker and the interval timer through their I/O ports and checks the recorded tones,
// the counts and the status bits. A test writes a control word to port 43h, then the count to the
// counter's own port, and opens the gate through port 61h. Time moves only when a test advances
// the core's virtual clock, so durations and counts can be compared exactly. The expected values
// are derived from this input frequency.
constexpr double kInputHz = 1193182.0;

class SpeakerTest : public ::testing::Test {
 protected:
  // The control word must come first, since it sets the order in which the two count bytes are
  // taken. 0x0650 goes out as 0x50, then 0x06.
  void program_counter2(std::uint16_t divisor) {
    out(0x43, 0xB6);  // counter 2, low then high byte, mode 3
    out(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
    out(0x42, static_cast<std::uint8_t>(divisor >> 8));
  }
  void out(std::uint16_t port, std::uint8_t value) { core.ports().out(port, value); }
  std::uint8_t in(std::uint16_t port) { return core.ports().in(port); }
  // A control word with only the counter number in its top two bits latches that counter, so both
  // bytes belong to one moment. The counter must be in low-then-high access for the reads to pair
  // up.
  std::uint16_t latched_count(std::uint8_t counter) {
    out(0x43, static_cast<std::uint8_t>(counter << 6));  // count latch command
    const std::uint8_t low = in(static_cast<std::uint16_t>(0x40 + counter));
    const std::uint8_t high = in(static_cast<std::uint16_t>(0x40 + counter));
    return static_cast<std::uint16_t>(low | (high << 8));
  }
  // Whole clocks only, rounded down: 50'000 ns is 59.66 clocks and gives 59. Multiplying before
  // dividing keeps the precision, and the product fits 64 bits for the millisecond spans used
  // here.
  static std::uint64_t clocks_in(std::uint64_t ns) { return ns * 1193182ull / 1'000'000'000ull; }

  // The speaker is built on the core, so the core has to be declared before it.
  MachineCore core;
  Speaker speaker{core};
};

TEST_F(SpeakerTest, BeepIsRecordedWithDivisorFrequencyAndVirtualDuration) {
  program_counter2(0x0650);
  const std::uint8_t v = in(0x61);
  // Bit 0 opens the gate of counter 2 and bit 1 lets its output reach the speaker. Writing the old
  // value back clears both, which ends the tone and records it.
  out(0x61, static_cast<std::uint8_t>(v | 0x03));
  EXPECT_TRUE(speaker.sounding());
  core.advance_ns(30'000'000);
  out(0x61, v);
  EXPECT_FALSE(speaker.sounding());
  ASSERT_EQ(speaker.tones().size(), 1u);
  const Speaker::Tone& tone = speaker.tones()[0];
  EXPECT_EQ(tone.divisor, 1616);
  EXPECT_DOUBLE_EQ(tone.frequency_hz, kInputHz / 1616);
  EXPECT_EQ(tone.duration_ns, 30'000'000u);
}

TEST_F(SpeakerTest, SoundNeedsBothTheGateAndTheSpeakerBit) {
  program_counter2(1000);
  for (std::uint8_t bits : {0x01, 0x02, 0x00}) {
    out(0x61, bits);
    EXPECT_FALSE(speaker.sounding()) << int{bits};
    // Time passes in each silent state, so a tone started by mistake would have a length. The
    // single tone counted at the end proves that none of them was recorded.
    core.advance_ns(1000);
  }
  out(0x61, 0x03);
  EXPECT_TRUE(speaker.sounding());
  out(0x61, 0x00);
  EXPECT_EQ(speaker.tones().size(), 1u);
}

TEST_F(SpeakerTest, ChangingTheDivisorWhileSoundingStartsANewTone) {
  program_counter2(1000);
  out(0x61, 0x03);
  core.advance_ns(5'000);
  program_counter2(2000);
  core.advance_ns(7'000);
  // 0x07D0 is 2000 again, so the 7'000 ns before and the 1'000 ns after add up to one tone of
  // 8'000 ns.
  out(0x42, 0xD0);  // the same count again, without a new mode: the tone goes on
  out(0x42, 0x07);
  core.advance_ns(1'000);
  out(0x61, 0x00);
  ASSERT_EQ(speaker.tones().size(), 2u);
  EXPECT_EQ(speaker.tones()[0].divisor, 1000);
  EXPECT_EQ(speaker.tones()[0].duration_ns, 5'000u);
  EXPECT_EQ(speaker.tones()[1].divisor, 2000);
  EXPECT_EQ(speaker.tones()[1].duration_ns, 8'000u);
}

TEST_F(SpeakerTest, DivisorZeroCountsAsSixtyFiveThousandFiveHundredThirtySix) {
  program_counter2(0);
  out(0x61, 0x03);
  // The running tone can be read without ending it. Its divisor stays the raw 0, while the
  // frequency uses 65536, about 18.2 Hz.
  const auto tone = speaker.current_tone();
  ASSERT_TRUE(tone.has_value());
  EXPECT_EQ(tone->divisor, 0);
  EXPECT_DOUBLE_EQ(tone->frequency_hz, kInputHz / 65536);
}

TEST_F(SpeakerTest, PortSixtyOneKeepsItsOtherBits) {
  out(0x61, 0x0C);
  program_counter2(0x0650);
  const std::uint8_t v = in(0x61);
  // Only the low four bits are compared, because bits 4 and 5 read back as the refresh toggle and
  // the output of counter 2.
  EXPECT_EQ(v & 0x0F, 0x0C);
  out(0x61, static_cast<std::uint8_t>(v | 0x03));
  EXPECT_EQ(in(0x61) & 0x0F, 0x0F);
  out(0x61, v);
  EXPECT_EQ(in(0x61) & 0x0F, 0x0C);
  EXPECT_EQ(speaker.control_port(), v);
}

TEST_F(SpeakerTest, RefreshBitTogglesOnEveryRead) {
  const bool first = (in(0x61) & 0x10) != 0;
  const bool second = (in(0x61) & 0x10) != 0;
  const bool third = (in(0x61) & 0x10) != 0;
  EXPECT_NE(first, second);
  EXPECT_EQ(first, third);
}

TEST_F(SpeakerTest, CounterTwoOutputShowsInBitFiveAsAOneShotEnds) {
  out(0x43, 0xB0);  // counter 2, low then high, mode 0
  out(0x42, 0xA9);
  out(0x42, 0x04);  // 1193 clocks, about 1 ms
  out(0x61, 0x01);  // gate open, speaker off
  EXPECT_EQ(in(0x61) & 0x20, 0x00);
  // 900'000 ns is 1073 clocks, short of the 1193 loaded; the next 200'000 ns bring it to 1312,
  // past the end of the count.
  core.advance_ns(900'000);
  EXPECT_EQ(in(0x61) & 0x20, 0x00);
  core.advance_ns(200'000);
  EXPECT_EQ(in(0x61) & 0x20, 0x20);
  EXPECT_TRUE(speaker.tones().empty());
}

TEST_F(SpeakerTest, CountsRunDownInVirtualTime) {
  out(0x43, 0x74);  // counter 1, low then high, mode 2
  out(0x41, 0xE8);
  out(0x41, 0x03);  // 1000
  core.advance_ns(50'000);
  // 59 clocks have passed, so the count stands at 941.
  EXPECT_EQ(latched_count(1), 1000 - clocks_in(50'000));
  core.advance_ns(1'000'000);
  // Mode 2 reloads after every 1000 clocks: 1252 have passed in all, 252 of them in the current
  // round, which leaves 748.
  EXPECT_EQ(latched_count(1), 1000 - clocks_in(1'050'000) % 1000);
}

TEST_F(SpeakerTest, GateHoldsAOneShotAndTheLatchFreezesTheCount) {
  out(0x43, 0xB0);
  out(0x42, 0x10);
  out(0x42, 0x27);  // 10000, mode 0
  core.advance_ns(1'000'000);
  EXPECT_EQ(latched_count(2), 10000) << "the gate is closed: nothing counted";
  out(0x61, 0x01);
  core.advance_ns(2'000'000);
  out(0x43, 0x80);  // latch counter 2
  // 2386 clocks ran with the gate open, so 7614 was latched. The clock moves on before the bytes
  // are read, and a live count would differ.
  const std::uint16_t expected = static_cast<std::uint16_t>(10000 - clocks_in(2'000'000));
  core.advance_ns(500'000);
  const std::uint8_t low = in(0x42);
  const std::uint8_t high = in(0x42);
  EXPECT_EQ(low | (high << 8), expected);
}

TEST_F(SpeakerTest, ReadBackCommandLatchesTheStatus) {
  out(0x43, 0xB6);
  out(0x43, 0xE8);  // read back: status only, counter 2
  EXPECT_EQ(in(0x42), 0x80 | 0x40 | 0x30 | 0x06)
      << "output high, null count, low/high access, mode 3";
  out(0x42, 0x00);
  out(0x42, 0x10);
  out(0x43, 0xE8);
  // The null count bit clears once both bytes of the count have been written.
  EXPECT_EQ(in(0x42) & 0x40, 0x00) << "the count has been loaded";
}

TEST_F(SpeakerTest, TimerCountersAcceptWritesButTheTickRateStaysFixed) {
  int ticks = 0;
  core.set_vector(0x08,
                  core.bind_firmware_interrupt("tick counter", [&](platform::Regs&) { ++ticks; }));
  out(0x43, 0x34);  // counter 0, low then high, mode 2
  out(0x40, 0x00);
  out(0x40, 0x01);  // 256: would be 4661 Hz
  // A count of at most 256 shows that the write was accepted by the counter.
  EXPECT_LE(latched_count(0), 256);
  // At the programmed rate these three ticks of time would bring about 768 interrupts instead of
  // 3.
  core.advance_ns(VirtualClock::kTickNs * 3);
  EXPECT_EQ(ticks, 3);
}

}  // namespace
}  // namespace pcscreen::pc
