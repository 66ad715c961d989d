// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <utility>

namespace pcscreen::pc {

// Virtual time of the emulated PC. Every operation through the door costs one fixed step, so
// the same inputs always give the same timing; the timer chip's channel 0 fires every
// 65536 / 1193182 s (about 1/18.2065 s). That is not a whole number of nanoseconds, so the
// ticks lie on an exact grid counted from the last restart of the tick sequence: tick n falls
// due floor(n * 65536e9 / 1193182) ns after it, and no error builds up over a long run.
class VirtualClock {
 public:
  static constexpr std::uint64_t kStepNs = 1000;
  static constexpr std::uint64_t kTimerInputHz = 1'193'182;
  static constexpr std::uint64_t kTickNumerator = 65'536ull * 1'000'000'000ull;
  static constexpr std::uint64_t kTickNs = kTickNumerator / kTimerInputHz;  // whole ns of a tick

  // When tick n falls due, counted from the start of the grid. n * remainder stays far below
  // 2^64 for any run this clock will see.
  static constexpr std::uint64_t tick_offset_ns(std::uint64_t n) {
    return n * kTickNs + n * (kTickNumerator % kTimerInputHz) / kTimerInputHz;
  }

  std::uint64_t now_ns() const { return now_ns_; }
  // Advance time; returns how many timer ticks fell due. Inline: every door operation pays it.
  std::uint64_t advance_ns(std::uint64_t ns) {
    now_ns_ += ns;
    if (now_ns_ < next_tick_ns_) return 0;
    return catch_up();
  }
  std::uint64_t step() { return advance_ns(kStepNs); }
  // A step that raises no tick: true, the step taken, when no tick falls due in it and no tick
  // storm is on; false, nothing done, otherwise (the caller then takes the whole step).
  bool quiet_step() {
    if (tick_storm_ || now_ns_ + kStepNs >= next_tick_ns_) return false;
    now_ns_ += kStepNs;
    return true;
  }
  // Time until the next tick falls due (with ticks from outside: until the next checkpoint).
  std::uint64_t ns_to_next_tick() const { return next_tick_ns_ - now_ns_; }

  // Live runs take the timer's ticks from the wall clock: virtual time then raises no tick of
  // its own, and instead calls `checkpoint` every `interval_ns` of it, so that whoever drives
  // the machine in real time can deliver the ticks due and show the screen while a program is
  // busy. An empty checkpoint gives the ticks back to virtual time.
  void take_ticks_from_outside(std::uint64_t interval_ns, std::function<void()> checkpoint) {
    checkpoint_ = std::move(checkpoint);
    checkpoint_interval_ns_ = interval_ns == 0 ? 1 : interval_ns;
    grid_start_ns_ = now_ns_;
    ticks_on_grid_ = 0;
    next_tick_ns_ = now_ns_ + (checkpoint_ ? checkpoint_interval_ns_ : tick_offset_ns(1));
  }
  bool ticks_from_outside() const { return static_cast<bool>(checkpoint_); }

  // A tick storm delivers a timer tick at every operation, to expose races with the timer.
  void set_tick_storm(bool on) { tick_storm_ = on; }
  bool tick_storm() const { return tick_storm_; }

 private:
  std::uint64_t catch_up();

  std::uint64_t now_ns_ = 0;
  std::uint64_t next_tick_ns_ = tick_offset_ns(1);
  std::uint64_t grid_start_ns_ = 0;  // where the tick grid starts
  std::uint64_t ticks_on_grid_ = 0;  // ticks fallen due since then
  bool tick_storm_ = false;
  std::function<void()> checkpoint_;
  std::uint64_t checkpoint_interval_ns_ = 0;
};

}  // namespace pcscreen::pc
