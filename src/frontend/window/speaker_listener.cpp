// SPDX-License-Identifier: MIT
#include "frontend/window/speaker_listener.hpp"

#include <algorithm>
#include <cmath>

#include "pc/sound/speaker.hpp"

namespace pcscreen::frontend::window {

namespace {

// Rounds to the nearest sample: the 0.010 s gap is 441 samples at 44100 Hz.
std::size_t samples_of(double seconds, int rate) {
  return static_cast<std::size_t>(std::llround(seconds * rate));
}

}  // namespace

bool SpeakerListener::has_sounded(const pc::Speaker& speaker) {
  return speaker.sounding() || !speaker.tones().empty();
}

void SpeakerListener::update(const pc::Speaker& speaker, SquareWave& wave) {
  const std::vector<pc::Speaker::Tone>& tones = speaker.tones();
  const int rate = wave.sample_rate();
  const std::size_t longest = samples_of(kLongestQueueSeconds, rate);
  // Starts at the first tone not yet looked at, so a finished tone is handled once.
  for (std::size_t i = tones_seen_; i < tones.size(); ++i) {
    // This tone was already heard through start(), so queueing its length as well would play it
    // twice.
    if (live_index_ && *live_index_ == i) {
      wave.stop();  // the tone that played live has ended
      live_index_.reset();
      continue;
    }
    const std::size_t length = samples_of(static_cast<double>(tones[i].duration_ns) * 1e-9, rate);
    // Skips a tone too short for one sample, or one that would push the queue past the limit:
    // 88200 samples at 44100 Hz.
    if (length == 0 || wave.queued_samples() + length > longest) continue;
    if (!wave.idle()) wave.queue_silence(samples_of(kGapSeconds, rate));
    wave.queue_tone(tones[i].frequency_hz, length);
  }
  // Dropped tones count as seen too, so they are not tried again later.
  tones_seen_ = tones.size();
  // An equal index means the same tone is still sounding, and restarting it would break the wave.
  // With three finished tones the live one is number 3; once it ends the list has four, and the
  // next gets 4.
  if (speaker.sounding() && live_index_ != tones.size()) {
    const std::optional<pc::Speaker::Tone> tone = speaker.current_tone();
    wave.start(tone->frequency_hz);
    live_index_ = tones.size();
  }
}

}  // namespace pcscreen::frontend::window
