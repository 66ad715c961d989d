// SPDX-License-Identifier: MIT
#include "frontend/window/speaker_output.hpp"

#include <SDL.h>

#include <cstdint>
#include <span>

#include "pc/sound/speaker.hpp"

namespace pcscreen::frontend::window {

SpeakerOutput::SpeakerOutput(std::ostream& messages, std::string command)
    : messages_(messages), command_(std::move(command)) {}

SpeakerOutput::~SpeakerOutput() {
  close();
}

// Closing the device first ends the callback before the wave it reads can go away. Both fields are
// reset, so a second call, such as the destructor's after an explicit close, does nothing.
void SpeakerOutput::close() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

// SDL calls this on its audio thread with the device locked. The buffer is 16-bit mono, so 1024
// bytes are 512 samples.
void SDLCALL SpeakerOutput::fill(void* self, Uint8* stream, int bytes) {
  auto* output = static_cast<SpeakerOutput*>(self);
  output->wave_->render(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                                static_cast<std::size_t>(bytes) / 2));
}

void SpeakerOutput::open() {
  // Set before anything can fail, so a failed open is reported once and not tried again at each
  // update.
  tried_ = true;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    messages_ << command_ << ": no sound: " << SDL_GetError() << "\n";
    return;
  }
  subsystem_ = true;
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = 512;  // about 12 ms: the tone starts and stops close to when the program says
  want.callback = &SpeakerOutput::fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  // The callback uses the wave without a null check, so one must exist before the device does.
  wave_ = std::make_unique<SquareWave>(kSampleRate);
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    messages_ << command_ << ": no sound: " << SDL_GetError() << "\n";
    return;
  }
  SDL_LockAudioDevice(device_);
  // The device may run at another rate than asked. At 48000 Hz, a 1000 Hz tone computed for 44100
  // would sound at about 1088 Hz.
  wave_ = std::make_unique<SquareWave>(have.freq);
  SDL_UnlockAudioDevice(device_);
  // SDL opens a device paused; the callback gets going only here.
  SDL_PauseAudioDevice(device_, 0);
}

void SpeakerOutput::update(const pc::Speaker& speaker) {
  if (!tried_ && SpeakerListener::has_sounded(speaker)) open();
  if (device_ == 0) return;
  // The callback takes samples from the same queue on another thread.
  SDL_LockAudioDevice(device_);
  listener_.update(speaker, *wave_);
  SDL_UnlockAudioDevice(device_);
}

void SpeakerOutput::drain(int timeout_ms) {
  if (device_ == 0) return;
  const Uint64 end = SDL_GetTicks64() + static_cast<Uint64>(timeout_ms);
  for (;;) {
    SDL_LockAudioDevice(device_);
    // An open tone does not run out by itself, so waiting for it would only use up the timeout.
    const bool idle = wave_->idle() || wave_->open_tone();
    SDL_UnlockAudioDevice(device_);
    if (idle || SDL_GetTicks64() >= end) return;
    SDL_Delay(5);
  }
}

}  // namespace pcscreen::frontend::window
