// SPDX-License-Identifier: MIT
#include "pc/sound/speaker.hpp"

#include "pc/core/machine_core.hpp"

namespace pcscreen::pc {

namespace {

constexpr std::uint16_t kCounter0 = 0x40;
constexpr std::uint16_t kControl = 0x43;
constexpr std::uint16_t kSystemControl = 0x61;

constexpr std::uint8_t kGate2 = 0x01;
constexpr std::uint8_t kSpeakerData = 0x02;
constexpr std::uint8_t kWritableBits = 0x0F;  // gate, speaker, parity and channel check enables
constexpr std::uint8_t kRefreshToggle = 0x10;
constexpr std::uint8_t kCounter2Output = 0x20;

constexpr std::uint8_t kReadBack = 3;

}  // namespace

Speaker::Speaker(MachineCore& core)
    : core_(core),
      // As the BIOS leaves them: counter 0 the 18.2 Hz square wave in step with the clock's
      // ticks, counter 1 the memory refresh rate, counter 2 idle with its gate closed.
      counters_{SpeakerPitCounter(3, 0, true, 0), SpeakerPitCounter(2, 18, true, 0),
                SpeakerPitCounter(3, 0, false, 0)} {
  core_.ports().attach(kCounter0, kControl, *this);
  core_.ports().attach(kSystemControl, kSystemControl, *this);
}

std::uint64_t Speaker::now() const {
  return core_.clock().now_ns();
}

std::uint8_t Speaker::in(std::uint16_t port) {
  if (port == kSystemControl) {
    // The refresh bit flips on every read, so that a wait on it always moves on.
    refresh_phase_ = !refresh_phase_;
    std::uint8_t value = port61_ & kWritableBits;
    if (refresh_phase_) value |= kRefreshToggle;
    if (counters_[2].output(now())) value |= kCounter2Output;
    return value;
  }
  if (port == kControl) return 0xFF;  // the control register cannot be read
  return counters_[port - kCounter0].read(now());
}

void Speaker::out(std::uint16_t port, std::uint8_t value) {
  const std::uint64_t t = now();
  if (port == kSystemControl) {
    port61_ = value;
    counters_[2].set_gate((value & kGate2) != 0, t);
  } else if (port == kControl) {
    const unsigned select = value >> 6;
    if (select == kReadBack) {
      for (unsigned i = 0; i < 3; ++i) {
        if ((value & (0x02u << i)) == 0) continue;
        if ((value & 0x20) == 0) counters_[i].latch_count(t);
        if ((value & 0x10) == 0) counters_[i].latch_status(t);
      }
      return;
    }
    counters_[select].control(value, t);
  } else {
    counters_[port - kCounter0].write(value, t);
  }
  update_sound();
}

Speaker::Tone Speaker::tone_until(std::uint64_t end_ns) const {
  const double period = tone_divisor_ == 0 ? 65536.0 : tone_divisor_;
  return Tone{tone_divisor_, SpeakerPitCounter::kInputHz / period, end_ns - tone_start_ns_};
}

void Speaker::update_sound() {
  const SpeakerPitCounter& c2 = counters_[2];
  const bool should_sound =
      (port61_ & (kGate2 | kSpeakerData)) == (kGate2 | kSpeakerData) && c2.loaded();
  const std::uint64_t t = now();
  if (sounding_ && (!should_sound || c2.reload() != tone_divisor_)) {
    tones_.push_back(tone_until(t));
    sounding_ = false;
  }
  if (should_sound && !sounding_) {
    sounding_ = true;
    tone_divisor_ = c2.reload();
    tone_start_ns_ = t;
  }
}

std::optional<Speaker::Tone> Speaker::current_tone() const {
  if (!sounding_) return std::nullopt;
  return tone_until(now());
}

}  // namespace pcscreen::pc
