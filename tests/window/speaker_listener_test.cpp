// SPDX-License-Identifier: MIT
#include "frontend/window/speaker_listener.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "tone_analysis.hpp"

// The emulated speaker, programmed through its ports as programs do, heard through the
// listener and the square wave.
namespace pcscreen::frontend::window {
namespace {

using testing::frequency_of;
using testing::sounding_part;

// Checks how speaker activity on an emulated machine becomes sound. Tests program the timer and
// gate through ports, or let the driver beep, then call the listener's update, which compares the
// speaker with what it last saw and passes changes to the square wave. A tone still sounding
// becomes an open tone, while one that has already ended is queued with its length. Nothing
// reaches the wave between updates, so each test updates before it renders.
constexpr int kRate = 44100;

// The tone is 1193182 Hz divided by the divisor. The bytes must go out low first: 1193 is 04A9h,
// sent as A9h and then 04h.
void program_counter2(pc::Machine& machine, std::uint16_t divisor) {
  machine.out(0x43, 0xB6);  // counter 2, low then high byte, square wave
  machine.out(0x42, static_cast<std::uint8_t>(divisor & 0xFF));
  machine.out(0x42, static_cast<std::uint8_t>(divisor >> 8));
}

// Bit 0 of port 61h gates counter 2 and bit 1 lets its output through to the speaker. Both are
// needed for sound, and the other bits are kept.
void open_gate(pc::Machine& machine, bool open) {
  const std::uint8_t port61 = machine.speaker().control_port();
  machine.out(0x61, static_cast<std::uint8_t>(open ? port61 | 0x03 : port61 & ~0x03));
}

// Rendering uses up what is queued, so successive calls return successive stretches of sound.
std::vector<std::int16_t> take(SquareWave& wave, std::size_t count) {
  std::vector<std::int16_t> samples(count);
  wave.render(samples);
  return samples;
}

TEST(SpeakerListener, AToneFoundSoundingPlaysUntilItIsFoundEnded) {
  pc::Machine machine;
  SquareWave wave(kRate);
  SpeakerListener listener;
  program_counter2(machine, 1193);  // 1000.15 Hz
  listener.update(machine.speaker(), wave);
  EXPECT_TRUE(wave.idle()) << "the gate is still closed";
  open_gate(machine, true);
  listener.update(machine.speaker(), wave);
  ASSERT_TRUE(wave.open_tone());
  const std::vector<std::int16_t> heard = take(wave, kRate / 2);
  EXPECT_EQ(sounding_part(heard).size(), heard.size());
  EXPECT_NEAR(frequency_of(heard, kRate), 1000.15, 5.0);
  listener.update(machine.speaker(), wave);  // nothing changed: it plays on
  EXPECT_TRUE(wave.open_tone());
  open_gate(machine, false);
  listener.update(machine.speaker(), wave);
  EXPECT_TRUE(wave.idle());
  EXPECT_EQ(sounding_part(take(wave, 1000)).size(), 0u);
}

TEST(SpeakerListener, ANewDivisorWhileSoundingChangesTheTone) {
  pc::Machine machine;
  SquareWave wave(kRate);
  SpeakerListener listener;
  program_counter2(machine, 2712);  // 440 Hz
  open_gate(machine, true);
  listener.update(machine.speaker(), wave);
  EXPECT_NEAR(frequency_of(take(wave, kRate / 4), kRate), 440.0, 5.0);
  // The gate stays open here, so the change of divisor is all the listener has to go by.
  program_counter2(machine, 1356);  // 880 Hz
  listener.update(machine.speaker(), wave);
  ASSERT_TRUE(wave.open_tone());
  EXPECT_NEAR(frequency_of(take(wave, kRate / 4), kRate), 880.0, 8.0);
}

TEST(SpeakerListener, TheDriversBeepBetweenTwoLooksPlaysForItsLength) {
  host::Session session;
  ASSERT_EQ(session.client().init(""), 0);
  SquareWave wave(kRate);
  SpeakerListener listener;
  // A first look before the beep, while the speaker is silent.
  listener.update(session.machine().speaker(), wave);
  ASSERT_EQ(session.client().beep(), 0);
  listener.update(session.machine().speaker(), wave);
  ASSERT_EQ(session.machine().speaker().tones().size(), 1u);
  const pc::Speaker::Tone tone = session.machine().speaker().tones()[0];
  // The beep is over by the time its call returns, so its length is known and no open tone is
  // needed.
  EXPECT_FALSE(wave.open_tone());
  // A tone of 40 ms, for example, is 0.04 * 44100 = 1764 samples; the check allows one sample for
  // rounding.
  const auto length =
      static_cast<std::size_t>(static_cast<double>(tone.duration_ns) * 1e-9 * kRate);
  EXPECT_NEAR(static_cast<double>(wave.queued_samples()), static_cast<double>(length), 1.0);
  const std::vector<std::int16_t> heard = take(wave, wave.queued_samples() + 1000);
  EXPECT_NEAR(frequency_of(heard, kRate), 1193182.0 / 0x0650, 1193182.0 / 0x0650 * 0.05);
  // The beep is the fixed tone of a busy wait of 30000 port reads.
  EXPECT_GT(tone.duration_ns, 20'000'000u);
  EXPECT_LT(tone.duration_ns, 200'000'000u);
}

TEST(SpeakerListener, BeepsInARowStayApartAndTheQueueHasALimit) {
  host::Session session;
  ASSERT_EQ(session.client().init(""), 0);
  SquareWave wave(kRate);
  SpeakerListener listener;
  ASSERT_EQ(session.client().beep(), 0);
  ASSERT_EQ(session.client().beep(), 0);
  listener.update(session.machine().speaker(), wave);
  const std::size_t two = wave.queued_samples();
  const std::vector<std::int16_t> heard = take(wave, two);
  // A silence of the gap between the two tones.
  const std::size_t gap = static_cast<std::size_t>(SpeakerListener::kGapSeconds * kRate);
  // The queue is tone, gap, tone with two equal tones, so taking out the gap and halving gives the
  // first tone's length.
  const std::size_t first = (two - gap) / 2;
  for (std::size_t i = first; i < first + gap; ++i)
    ASSERT_EQ(heard[i], 0) << i;
  EXPECT_NE(heard[first - 1], 0);
  EXPECT_NE(heard[first + gap], 0);

  // At over 20 ms each, these beeps add up to more than 4 seconds of sound before a single update
  // sees them.
  for (int i = 0; i < 200; ++i)
    ASSERT_EQ(session.client().beep(), 0);
  listener.update(session.machine().speaker(), wave);
  EXPECT_LE(wave.queued_samples(),
            static_cast<std::size_t>(SpeakerListener::kLongestQueueSeconds * kRate));
  // Reaching the limit must not empty the queue: over a second of sound remains.
  EXPECT_GT(wave.queued_samples(), static_cast<std::size_t>(kRate));
}

}  // namespace
}  // namespace pcscreen::frontend::window
