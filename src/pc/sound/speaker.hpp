// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "pc/core/port_bus.hpp"
#include "pc/sound/speaker_pit_counter.hpp"

namespace pcscreen::pc {

class MachineCore;

// The interval timer's three counters (ports 40h-43h) and the system control port 61h, with
// the speaker that counter 2 drives.
//
// Counter 0's interrupt rate is the virtual clock's and stays fixed whatever is written;
// counters 0 and 1 still take control words and counts and read back as programmed. The
// speaker sounds while port 61h has both bit 0 (counter 2's gate) and bit 1 (speaker data)
// set and counter 2 holds a count; each such stretch is recorded as a tone when it ends.
class Speaker : public PortDevice {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  struct Tone {
    std::uint16_t divisor;  // counter 2's count; 0 stands for 65536
    double frequency_hz;    // 1193182 / divisor
    std::uint64_t duration_ns;
  };

  explicit Speaker(MachineCore& core);
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;

  // Tones that have ended, in order.
  const std::vector<Tone>& tones() const { return tones_; }
  bool sounding() const { return sounding_; }
  // The tone sounding now, its duration so far.
  std::optional<Tone> current_tone() const;
  // The byte last written to port 61h, all eight bits.
  std::uint8_t control_port() const { return port61_; }
  const SpeakerPitCounter& counter(unsigned index) const { return counters_[index % 3]; }

 private:
  std::uint64_t now() const;
  void update_sound();
  Tone tone_until(std::uint64_t end_ns) const;

  MachineCore& core_;
  std::array<SpeakerPitCounter, 3> counters_;
  std::uint8_t port61_ = 0;
  bool refresh_phase_ = false;
  bool sounding_ = false;
  std::uint16_t tone_divisor_ = 0;
  std::uint64_t tone_start_ns_ = 0;
  std::vector<Tone> tones_;
};

}  // namespace pcscreen::pc
