// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

namespace pcscreen::pc {

// One counter of the 8254 interval timer, counting its 1193182 Hz input in virtual time.
//
// Modes 0 to 5 (6 and 7 act as 2 and 3), access by low byte, high byte or low then high, the
// count latch and the read-back status. A count of 0 means 65536. BCD counting is accepted but
// the counter counts in binary.
class SpeakerPitCounter {
 public:
  static constexpr std::uint32_t kInputHz = 1193182;

  // A counter already programmed: mode, count (0 for 65536), loaded at the given time.
  SpeakerPitCounter(std::uint8_t mode, std::uint16_t count, bool gate, std::uint64_t now_ns);

  // Control word bits 5-0 for this counter (access 00b is the count latch command).
  void control(std::uint8_t control_word, std::uint64_t now_ns);
  void latch_count(std::uint64_t now_ns);
  void latch_status(std::uint64_t now_ns);
  // A byte to the data port; true when it completed a new count.
  bool write(std::uint8_t value, std::uint64_t now_ns);
  std::uint8_t read(std::uint64_t now_ns);
  void set_gate(bool high, std::uint64_t now_ns);

  bool output(std::uint64_t now_ns) const;
  std::uint16_t count(std::uint64_t now_ns) const;  // the counting element now
  std::uint8_t mode() const { return mode_; }
  // The count last loaded (0 for 65536); valid once loaded() is true.
  std::uint16_t reload() const { return reload_; }
  bool loaded() const { return loaded_; }
  bool gate() const { return gate_; }

 private:
  enum class Access : std::uint8_t { kLatch = 0, kLow = 1, kHigh = 2, kLowHigh = 3 };

  std::uint32_t period() const { return reload_ == 0 ? 0x10000u : reload_; }
  // Input clocks counted since the count was loaded or triggered, gated time excluded.
  std::uint64_t elapsed(std::uint64_t now_ns) const;
  bool counting() const;
  void start(std::uint64_t now_ns);
  void load(std::uint64_t now_ns);
  std::uint8_t status(std::uint64_t now_ns) const;

  std::uint8_t mode_ = 3;          // the mode counted: 6 and 7 act as 2 and 3
  std::uint8_t written_mode_ = 3;  // as the control word gave it, for the read-back status
  Access access_ = Access::kLowHigh;
  bool bcd_ = false;
  std::uint16_t reload_ = 0;
  bool loaded_ = false;
  bool triggered_ = false;  // modes 1 and 5 count only after a gate rising edge
  bool gate_ = true;
  std::uint64_t start_ns_ = 0;       // when the present stretch of counting began
  std::uint64_t banked_counts_ = 0;  // clocks counted before the gate last went low
  bool write_high_next_ = false;
  std::uint8_t pending_low_ = 0;
  bool read_high_next_ = false;
  std::optional<std::uint16_t> latched_count_;
  bool latched_high_next_ = false;
  std::optional<std::uint8_t> latched_status_;
};

}  // namespace pcscreen::pc
