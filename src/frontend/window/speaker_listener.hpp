// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>

#include "frontend/window/square_wave.hpp"

namespace pcscreen::pc {
class Speaker;
}

namespace pcscreen::frontend::window {

// Turns what the emulated speaker did since the last look into the square wave's queue.
//
// A tone found sounding plays from then on, in real time, until a later look finds it ended.
// A tone that began and ended between two looks (the driver's beep is one: a busy wait of a
// few thousand port reads) plays for its length in the PC's virtual time, after a short
// silence when another tone just played, so that two beeps stay two. So that sound never lags
// far behind the program, fixed tones beyond two seconds of queued sound are dropped.
class SpeakerListener {
 public:
  static constexpr double kGapSeconds = 0.010;
  static constexpr double kLongestQueueSeconds = 2.0;

  // Brings `wave` up to date with `speaker`; the caller holds the audio lock.
  void update(const pc::Speaker& speaker, SquareWave& wave);
  // Whether the speaker has sounded at all yet (the audio device opens on the first tone).
  static bool has_sounded(const pc::Speaker& speaker);

 private:
  std::size_t tones_seen_ = 0;
  // The index the tone playing live gets in the speaker's list once it ends.
  std::optional<std::size_t> live_index_;
};

}  // namespace pcscreen::frontend::window
