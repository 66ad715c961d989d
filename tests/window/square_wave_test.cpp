// SPDX-License-Identifier: MIT
#include "frontend/window/square_wave.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "tone_analysis.hpp"

namespace pcscreen::frontend::window {
namespace {

using testing::frequency_of;
using testing::sounding_part;
using testing::zero_crossings;

// Checks the sample generator on its own, without a machine. Tones and silences are queued with a
// length in samples and play in order; an open tone has no length and sounds after them until it
// is stopped or another tone is queued. The tests take samples in buffers and judge them by
// frequency, sounding length and zero crossings. Each take moves the wave forward, so the order of
// the calls matters.
constexpr int kRate = 44100;

std::vector<std::int16_t> take(SquareWave& wave, std::size_t count) {
  // The filler is neither silence nor an expected level, so a sample the renderer fails to write
  // shows up in the checks.
  std::vector<std::int16_t> samples(count, 12345);
  wave.render(samples);
  return samples;
}

TEST(SquareWave, NothingQueuedIsSilence) {
  SquareWave wave(kRate);
  const std::vector<std::int16_t> samples = take(wave, 1000);
  EXPECT_EQ(sounding_part(samples).size(), 0u);
  EXPECT_TRUE(wave.idle());
}

struct ToneCase {
  double hz;
  double seconds;
};

class SquareWaveTones : public ::testing::TestWithParam<ToneCase> {};

TEST_P(SquareWaveTones, AToneHasItsFrequencyAndLength) {
  const ToneCase c = GetParam();
  SquareWave wave(kRate, 4000);
  const auto length = static_cast<std::size_t>(c.seconds * kRate);
  wave.queue_tone(c.hz, length);
  EXPECT_EQ(wave.queued_samples(), length);
  // The 5000 samples past the end would reveal a tone that runs too long.
  const std::vector<std::int16_t> samples = take(wave, length + 5000);
  const std::span<const std::int16_t> tone = sounding_part(samples);
  // The tone starts at once, at the top of its wave, and lasts exactly its length; counting
  // crossings misses at most one half period at the end.
  EXPECT_EQ(samples[0], 4000);
  EXPECT_EQ(tone.size(), length);
  // The second term allows for one miscounted period over the whole tone: 440 Hz for 0.5 s may be
  // off by 8.8 + 2 = 10.8 Hz.
  EXPECT_NEAR(frequency_of(samples, kRate), c.hz, c.hz * 0.02 + 1.0 / c.seconds);
  for (std::int16_t s : tone)
    ASSERT_TRUE(s == 4000 || s == -4000) << s;
  EXPECT_TRUE(wave.idle());
  EXPECT_EQ(wave.queued_samples(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, SquareWaveTones,
                         ::testing::Values(ToneCase{738.0, 0.03}, ToneCase{440.0, 0.5},
                                           ToneCase{1000.0, 0.25}, ToneCase{18.2, 1.0},
                                           ToneCase{5000.0, 0.1}));

TEST(SquareWave, AnOpenToneLastsUntilStoppedAcrossBuffers) {
  SquareWave wave(kRate);
  wave.start(1000.0);
  std::vector<std::int16_t> all;
  // A 1000 Hz period is 44.1 samples, so a buffer of 512 ends partway through one. Restarting the
  // wave at each buffer would disturb the measured frequency.
  for (int i = 0; i < 40; ++i) {
    const std::vector<std::int16_t> part = take(wave, 512);
    all.insert(all.end(), part.begin(), part.end());
  }
  // No silence anywhere in 40 buffers, and the phase runs on across them.
  EXPECT_EQ(sounding_part(all).size(), all.size());
  EXPECT_NEAR(frequency_of(all, kRate), 1000.0, 10.0);
  wave.stop();
  EXPECT_TRUE(wave.idle());
  EXPECT_EQ(sounding_part(take(wave, 512)).size(), 0u);
}

TEST(SquareWave, QueuedStretchesPlayInOrderThenTheOpenTone) {
  SquareWave wave(kRate);
  wave.queue_tone(500.0, 4410);  // 0.1 s
  wave.queue_silence(441);       // 10 ms
  wave.queue_tone(2000.0, 4410);
  wave.start(250.0);
  // The stretches begin at samples 0, 4410, 4851 and 9261. The last 8820 samples, 0.2 s, belong to
  // the open tone, which waits for the queue to finish even though it has already been started.
  const std::vector<std::int16_t> samples = take(wave, 4410 * 2 + 441 + 8820);
  const std::span<const std::int16_t> all(samples);
  EXPECT_NEAR(frequency_of(all.subspan(0, 4410), kRate), 500.0, 10.0);
  EXPECT_EQ(sounding_part(all.subspan(4410, 441)).size(), 0u);
  EXPECT_NEAR(frequency_of(all.subspan(4851, 4410), kRate), 2000.0, 20.0);
  EXPECT_NEAR(frequency_of(all.subspan(9261), kRate), 250.0, 10.0);
  EXPECT_TRUE(wave.open_tone());
}

TEST(SquareWave, QueueingAToneEndsTheOpenOne) {
  SquareWave wave(kRate);
  wave.start(300.0);
  take(wave, 100);
  wave.queue_tone(600.0, 441);
  EXPECT_FALSE(wave.open_tone());
  const std::vector<std::int16_t> samples = take(wave, 2000);
  // Only the queued 441 samples sound; the rest of the 2000 are silent, so the 300 Hz tone doesn't
  // come back afterwards.
  EXPECT_EQ(sounding_part(samples).size(), 441u);
  EXPECT_EQ(zero_crossings(samples), 11u);  // 6 periods of 600 Hz in 10 ms, 12 half waves
}

}  // namespace
}  // namespace pcscreen::frontend::window
