// SPDX-License-Identifier: MIT
#pragma once

#include <SDL_audio.h>

#include <memory>
#include <ostream>
#include <string>

#include "frontend/window/speaker_listener.hpp"
#include "frontend/window/square_wave.hpp"

namespace pcscreen::pc {
class Speaker;
}

namespace pcscreen::frontend::window {

// The emulated speaker through SDL's audio: a square wave of counter 2's frequency while port
// 61h lets it through. The device opens when the speaker first sounds, so a program that never
// beeps costs no audio thread; when it cannot open, one line on `messages` says so and the run
// goes on silent.
class SpeakerOutput {
 public:
  static constexpr int kSampleRate = 44100;

  SpeakerOutput(std::ostream& messages, std::string command);
  ~SpeakerOutput();
  SpeakerOutput(const SpeakerOutput&) = delete;
  SpeakerOutput& operator=(const SpeakerOutput&) = delete;

  // Plays what the speaker did since the last call.
  void update(const pc::Speaker& speaker);

  bool playing() const { return device_ != 0; }
  // Waits until the wave has played what is queued (at most `timeout_ms`), for a clean end.
  void drain(int timeout_ms);
  // Closes the device and SDL's audio (the destructor does too).
  void close();

 private:
  static void SDLCALL fill(void* self, Uint8* stream, int bytes);
  void open();

  std::ostream& messages_;
  std::string command_;
  SDL_AudioDeviceID device_ = 0;
  bool tried_ = false;
  bool subsystem_ = false;
  std::unique_ptr<SquareWave> wave_;
  SpeakerListener listener_;
};

}  // namespace pcscreen::frontend::window
