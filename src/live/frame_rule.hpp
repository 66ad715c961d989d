// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "live/front_end.hpp"

namespace pcscreen::live {

// Where the program stands when a front end thinks of showing the display.
enum class DriverMoment {
  kBetweenCalls,     // no driver call is under way: the display is what the program drew
  kWaitingForInput,  // a driver call waits for a key or the mouse and draws nothing meanwhile
  kInsideCall,       // a driver call is drawing: the display may hold half of what it draws
};

// The frame rule every live front end follows: a frame is what the program drew between two
// driver calls, never half a call, and never a state inside an open update deferral
// (FN_BEGIN_UPDATE without its FN_END_UPDATE), which the program means to show only as a whole.
// A program that stays inside one call or one deferral for longer than `stall_bound` is shown
// all the same, so that a program that hangs there can be seen.
struct FrameRule {
  static constexpr Clock::duration kDefaultStallBound = std::chrono::milliseconds(250);
  Clock::duration stall_bound = kDefaultStallBound;

  // Whether a frame may be shown now, `since_last` after the last one was.
  bool may_show(DriverMoment moment, bool deferral_open, Clock::duration since_last) const {
    if (moment == DriverMoment::kInsideCall || deferral_open) return since_last >= stall_bound;
    return true;
  }
};

}  // namespace pcscreen::live
