// SPDX-License-Identifier: MIT
#include "pc/sound/speaker_pit_counter.hpp"

namespace pcscreen::pc {

namespace {

// Works out a timer counter's state on demand from virtual time instead of ticking it: a count, a
// start time and the clocks banked while the gate was closed give the present count and output. A
// control word unloads the counter, data writes assemble a count and start it, and gate edges
// pause, resume or restart it. Reads return a latched status first, then a latched count, then the
// live one. Times passed in must not precede the last start, since elapsed time is an unsigned
// difference.
constexpr std::uint64_t kNsPerSecond = 1'000'000'000;

// Input clocks in a stretch of virtual time, without overflow for any realistic run.
std::uint64_t clocks_in(std::uint64_t ns) {
  // Multiplying first would overflow 64 bits after about 4.3 hours of nanoseconds. With whole
  // seconds taken out, the remainder's product stays below 1.2e15.
  return (ns / kNsPerSecond) * SpeakerPitCounter::kInputHz +
         (ns % kNsPerSecond) * SpeakerPitCounter::kInputHz / kNsPerSecond;
}

bool gate_triggered(std::uint8_t mode) {
  return mode == 1 || mode == 5;
}
bool gate_reloads(std::uint8_t mode) {
  return mode == 2 || mode == 3;
}

}  // namespace

SpeakerPitCounter::SpeakerPitCounter(std::uint8_t mode, std::uint16_t count, bool gate,
                                     std::uint64_t now_ns)
    : mode_(mode),
      written_mode_(mode),
      reload_(count),
      loaded_(true),
      gate_(gate),
      start_ns_(now_ns) {}

bool SpeakerPitCounter::counting() const {
  if (!loaded_) return false;
  // Once triggered, modes 1 and 5 run on even if the gate falls; the others count only while it is
  // high.
  return gate_triggered(mode_) ? triggered_ : gate_;
}

std::uint64_t SpeakerPitCounter::elapsed(std::uint64_t now_ns) const {
  if (!counting()) return banked_counts_;
  return banked_counts_ + clocks_in(now_ns - start_ns_);
}

void SpeakerPitCounter::start(std::uint64_t now_ns) {
  banked_counts_ = 0;
  start_ns_ = now_ns;
}

void SpeakerPitCounter::control(std::uint8_t control_word, std::uint64_t now_ns) {
  const auto access = static_cast<Access>((control_word >> 4) & 3);
  if (access == Access::kLatch) {
    latch_count(now_ns);
    return;
  }
  access_ = access;
  written_mode_ = (control_word >> 1) & 7;
  mode_ = written_mode_;
  // Mode 6 becomes 2 and 7 becomes 3, while written_mode_ keeps the original for status().
  if (mode_ >= 6) mode_ = static_cast<std::uint8_t>(mode_ - 4);
  bcd_ = (control_word & 1) != 0;
  // A new mode waits for its count; the output takes its idle level meanwhile.
  loaded_ = false;
  triggered_ = false;
  banked_counts_ = 0;
  write_high_next_ = false;
  read_high_next_ = false;
  latched_count_.reset();
  latched_status_.reset();
}

void SpeakerPitCounter::load(std::uint64_t now_ns) {
  loaded_ = true;
  // In modes 1 and 5 a new count waits for the next rising gate edge.
  triggered_ = false;
  start(now_ns);
}

bool SpeakerPitCounter::write(std::uint8_t value, std::uint64_t now_ns) {
  switch (access_) {
    case Access::kLow:
      reload_ = value;
      break;
    case Access::kHigh:
      // A high-byte-only write clears the low byte: 12h loads 1200h.
      reload_ = static_cast<std::uint16_t>(value << 8);
      break;
    default:
      if (!write_high_next_) {
        // Until the high byte arrives, modes other than 0 run on with the old count.
        pending_low_ = value;
        write_high_next_ = true;
        // Mode 0 stops counting, output low, as soon as the first byte of a count arrives.
        if (mode_ == 0) loaded_ = false;
        return false;
      }
      write_high_next_ = false;
      reload_ = static_cast<std::uint16_t>(pending_low_ | (value << 8));
      break;
  }
  load(now_ns);
  return true;
}

void SpeakerPitCounter::set_gate(bool high, std::uint64_t now_ns) {
  // Only an edge matters, so setting the same level again does not restart the count.
  if (high == gate_) return;
  if (!high) {
    // This must come before gate_ is cleared: elapsed() adds the running stretch only while
    // counting() sees the gate high.
    if (!gate_triggered(mode_)) banked_counts_ = elapsed(now_ns);
    gate_ = false;
    return;
  }
  gate_ = true;
  if (!loaded_) return;
  if (gate_triggered(mode_)) {
    triggered_ = true;
    start(now_ns);
  } else if (gate_reloads(mode_)) {
    // Modes 2 and 3 begin a fresh period from the full count.
    start(now_ns);
  } else {
    start_ns_ = now_ns;  // modes 0 and 4 resume where they paused
  }
}

std::uint16_t SpeakerPitCounter::count(std::uint64_t now_ns) const {
  if (!loaded_ || (gate_triggered(mode_) && !triggered_)) return reload_;
  const std::uint64_t e = elapsed(now_ns);
  const std::uint64_t n = period();
  switch (mode_) {
    case 2:
      // A count of 5 reads 5, 4, 3, 2, 1 and then 5 again. A full 65536 is truncated to 0, which
      // stands for it.
      return static_cast<std::uint16_t>(n - e % n);
    case 3: {
      // Counts down by two through each half of the wave.
      const std::uint64_t phase = e % n;
      const std::uint64_t high_half = (n + 1) / 2;
      const std::uint64_t within = phase < high_half ? phase : phase - high_half;
      // With n = 5 the high half lasts 3 clocks and reads 5, 3, 1; the low half lasts 2 and reads
      // 5, 3.
      return static_cast<std::uint16_t>(n - 2 * within);
    }
    default:
      return static_cast<std::uint16_t>((n - e) & 0xFFFF);  // wraps on past terminal count
  }
}

bool SpeakerPitCounter::output(std::uint64_t now_ns) const {
  if (!loaded_) return mode_ != 0;
  const std::uint64_t e = elapsed(now_ns);
  const std::uint64_t n = period();
  switch (mode_) {
    case 0:
      return e >= n;
    case 1:
      return !triggered_ || e >= n;
    case 2:
      // The output is low for the single clock in which the count is 1, and high whenever the gate
      // is closed.
      return !gate_ || n - e % n != 1;
    case 3:
      return !gate_ || e % n < (n + 1) / 2;
    case 4:
      return e != n;
    default:
      return !triggered_ || e != n;
  }
}

void SpeakerPitCounter::latch_count(std::uint64_t now_ns) {
  // A second latch command is ignored until the first latched count has been read out.
  if (latched_count_) return;
  latched_count_ = count(now_ns);
  latched_high_next_ = false;
}

std::uint8_t SpeakerPitCounter::status(std::uint64_t now_ns) const {
  std::uint8_t s =
      static_cast<std::uint8_t>((static_cast<unsigned>(access_) << 4) | (written_mode_ << 1));
  if (bcd_) s |= 0x01;
  if (!loaded_) s |= 0x40;  // null count: the count written has not reached the counter
  if (output(now_ns)) s |= 0x80;
  return s;
}

void SpeakerPitCounter::latch_status(std::uint64_t now_ns) {
  if (!latched_status_) latched_status_ = status(now_ns);
}

std::uint8_t SpeakerPitCounter::read(std::uint64_t now_ns) {
  if (latched_status_) {
    const std::uint8_t s = *latched_status_;
    latched_status_.reset();
    return s;
  }
  const bool latched = latched_count_.has_value();
  const std::uint16_t value = latched ? *latched_count_ : count(now_ns);
  // Latched and live reads keep separate byte toggles, so reading a latched count does not disturb
  // a live low/high pair in progress. The reference lets the flip below update the right one.
  bool& high_next = latched ? latched_high_next_ : read_high_next_;
  bool done = true;
  std::uint8_t byte = 0;
  switch (access_) {
    case Access::kHigh:
      byte = static_cast<std::uint8_t>(value >> 8);
      break;
    case Access::kLowHigh:
      byte = static_cast<std::uint8_t>(high_next ? value >> 8 : value & 0xFF);
      done = high_next;
      high_next = !high_next;
      break;
    default:
      byte = static_cast<std::uint8_t>(value & 0xFF);
      break;
  }
  // In low/high access the latch must survive the first read, so that both bytes come from the
  // same count.
  if (latched && done) latched_count_.reset();
  return byte;
}

}  // namespace pcscreen::pc
