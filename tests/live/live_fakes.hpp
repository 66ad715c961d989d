// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "live/front_end.hpp"
#include "live/wall_clock.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::live::testing {

using namespace std::chrono_literals;

// A wall clock that stands still until told, or moves a fixed step at every reading (for
// applications that never wait).
class SteppedClock final : public WallClock {
 public:
  explicit SteppedClock(Clock::duration step_per_reading = {}) : step_(step_per_reading) {}
  Clock::time_point now() override {
    const Clock::time_point t = now_;
    now_ += step_;
    return t;
  }
  void set(Clock::time_point t) { now_ = t; }
  Clock::time_point peek() const { return now_; }
  static Clock::time_point start() { return Clock::time_point{} + 1000s; }

 private:
  Clock::time_point now_ = start();
  Clock::duration step_;
};

// A front end whose user acts at given moments: each wait moves the clock on to the deadline,
// or to the next event when that comes first, and hands the event over. A stall makes the wait
// that reaches it take that much longer, as a stopped process would.
class ScriptedFrontEnd final : public FrontEnd {
 public:
  struct Step {
    Clock::duration at;  // since the clock's start
    std::optional<InputEvent> event;
    Clock::duration stall{};
  };

  ScriptedFrontEnd(SteppedClock& clock, std::vector<Step> script)
      : clock_(clock), script_(std::move(script)) {}

  void present(pc::Machine& machine) override {
    ++presents;
    last_screen = machine.screen_text();
  }

  bool wait_for_input(InputSink& sink, Clock::time_point deadline) override {
    ++waits;
    deadlines.push_back(deadline);
    if (next_ == script_.size()) {
      if (end_after_script) return false;
      clock_.set(std::max(clock_.peek(), deadline));
      return true;
    }
    const Step& step = script_[next_];
    const Clock::time_point when = SteppedClock::start() + step.at;
    if (when > deadline) {
      clock_.set(std::max(clock_.peek(), deadline));
      return true;
    }
    clock_.set(std::max(clock_.peek(), when) + step.stall);
    if (step.event) sink.deliver(*step.event);
    ++next_;
    return true;
  }

  bool script_done() const { return next_ == script_.size(); }

  int presents = 0;
  int waits = 0;
  std::string last_screen;
  std::vector<Clock::time_point> deadlines;
  bool end_after_script = false;

 private:
  SteppedClock& clock_;
  std::vector<Step> script_;
  std::size_t next_ = 0;
};

}  // namespace pcscreen::live::testing
