// SPDX-License-Identifier: MIT
#include "frontend/window/square_wave.hpp"

#include <algorithm>

namespace pcscreen::frontend::window {

// Ending the open tone first keeps it the last segment, which open_tone() relies on by looking
// only at the back. This happens even when `samples` is 0.
void SquareWave::queue_tone(double frequency_hz, std::size_t samples) {
  stop();
  if (samples == 0) return;
  segments_.push_back(Segment{frequency_hz, samples, false});
  queued_ += samples;
}

void SquareWave::start(double frequency_hz) {
  stop();
  segments_.push_back(Segment{frequency_hz, 0, true});
  // With other segments ahead, the phase belongs to the one now playing and must not jump.
  if (segments_.size() == 1) phase_ = 0;
}

void SquareWave::stop() {
  if (!open_tone()) return;
  segments_.pop_back();
  if (segments_.empty()) phase_ = 0;  // what comes next starts at the top of its wave
}

void SquareWave::render(std::span<std::int16_t> out) {
  std::size_t i = 0;
  while (i < out.size()) {
    if (segments_.empty()) {
      std::fill(out.begin() + static_cast<std::ptrdiff_t>(i), out.end(), std::int16_t{0});
      return;
    }
    Segment& segment = segments_.front();
    // An open tone takes the rest of the buffer; a fixed one at most what it has left.
    const std::size_t count =
        segment.open ? out.size() - i : std::min(out.size() - i, segment.samples);
    // The part of a period one sample covers: 441 Hz at 44100 Hz gives 0.01, so 50 samples high
    // and 50 low.
    const double step = segment.frequency_hz > 0 ? segment.frequency_hz / rate_ : 0;
    for (std::size_t n = 0; n < count; ++n) {
      if (step == 0) {
        out[i + n] = 0;
        continue;
      }
      out[i + n] = phase_ < 0.5 ? amplitude_ : static_cast<std::int16_t>(-amplitude_);
      phase_ += step;
      // Keeps the fraction, so the pitch stays exact when a period is not a whole number of
      // samples.
      if (phase_ >= 1) phase_ -= static_cast<double>(static_cast<long>(phase_));
    }
    i += count;
    if (segment.open) return;
    segment.samples -= count;
    queued_ -= count;
    if (segment.samples == 0) {
      segments_.pop_front();
      phase_ = 0;  // every tone starts at the top of its wave
    }
  }
}

}  // namespace pcscreen::frontend::window
