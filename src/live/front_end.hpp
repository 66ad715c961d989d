// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "live/input_event.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::live {

using Clock = std::chrono::steady_clock;

// Where a front end hands the input it has read: the run loop injects each event into the
// machine and, when asked, records it for a key script.
class InputSink {
 public:
  virtual ~InputSink() = default;
  virtual void deliver(const InputEvent& event) = 0;
};

// A live front end (terminal, window) as the real-time run loop drives it.
class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // Brings what the user sees up to date with the machine's display: called on every wait for
  // input, and at most about 60 times a second while the application is busy.
  virtual void present(pc::Machine& machine) = 0;
  // Waits for user input until `deadline` at the latest, and hands everything that arrived to
  // `sink`. Returns false once input has ended for good (the window closed, the terminal hung
  // up), which ends the run.
  virtual bool wait_for_input(InputSink& sink, Clock::time_point deadline) = 0;
};

}  // namespace pcscreen::live
