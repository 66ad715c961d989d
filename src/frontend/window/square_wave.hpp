// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>

namespace pcscreen::frontend::window {

// The speaker's sound as samples: a queue of stretches, each a square wave of one frequency
// (or silence) for a number of samples, and at the end at most one open tone that lasts until
// it is stopped. The front end queues what the speaker did; the audio callback takes samples.
// Pure: no device, no clock, so that the sound can be checked sample by sample.
class SquareWave {
 public:
  explicit SquareWave(int sample_rate, std::int16_t amplitude = 6000)
      : rate_(sample_rate), amplitude_(amplitude) {}

  int sample_rate() const { return rate_; }

  // A tone of `frequency_hz` for `samples` samples after what is queued (an open tone ends
  // first); a frequency of 0 or below is silence.
  void queue_tone(double frequency_hz, std::size_t samples);
  void queue_silence(std::size_t samples) { queue_tone(0, samples); }
  // A tone that sounds after what is queued until stop() (an open tone before it ends).
  void start(double frequency_hz);
  // Ends the open tone, if there is one: at once if it is sounding, else before it begins.
  void stop();

  bool open_tone() const { return !segments_.empty() && segments_.back().open; }
  // Samples queued in fixed stretches, not counting an open tone.
  std::size_t queued_samples() const { return queued_; }
  // Nothing left to play: the output is silence until something is queued.
  bool idle() const { return segments_.empty(); }

  // The next samples; silence where nothing is queued.
  void render(std::span<std::int16_t> out);

 private:
  struct Segment {
    double frequency_hz = 0;
    std::size_t samples = 0;
    bool open = false;
  };

  int rate_;
  std::int16_t amplitude_;
  std::deque<Segment> segments_;
  std::size_t queued_ = 0;
  double phase_ = 0;  // the position within the wave's period, 0 to 1
};

}  // namespace pcscreen::frontend::window
