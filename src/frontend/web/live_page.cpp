// SPDX-License-Identifier: MIT
#include "frontend/web/live_page.hpp"

#include <chrono>

#include "frontend/window/monitor_blink.hpp"
#include "host/session.hpp"

namespace pcscreen::frontend::web {

live::RunLoopSettings page_run_settings() {
  // A hidden tab's timers wake once a second, and after some minutes hidden once a minute: the
  // ticks of up to a minute asleep come when it wakes, so the emulated clock keeps time; a tab
  // stopped for longer loses the rest rather than spinning through them.
  constexpr unsigned kOneMinuteOfTicks = 1092;
  live::RunLoopSettings settings;
  settings.stall_catch_up_ticks = kOneMinuteOfTicks;
  // Blocked in a key read, the program sees no tick: the page wakes only when the cursor's
  // phase turns (blinking characters turn on the same beat).
  settings.blocked_wake_ticks = window::kCursorPhaseTicks;
  return settings;
}

PageRunEnd run_session_on_page(host::Session& session, const live::Application& application) {
  PageFrame frame;
  WebFrontEnd front_end(frame);
  live::SteadyWallClock clock;
  live::RunLoop loop(session, front_end, clock, page_run_settings());
  const int status = loop.run(application);
  if (loop.input_ended()) return {.status = status, .stopped = true};
  front_end.present(session.machine());
  return {.status = status};
}

PageLiveRun::PageLiveRun(host::Session& session)
    : session_(session),
      front_end_(frame_),
      loop_(session, front_end_, clock_, page_run_settings()) {
  loop_.begin();
}

PageLiveRun::~PageLiveRun() {
  loop_.end();
}

void PageLiveRun::pause(int milliseconds) {
  if (milliseconds < 0) milliseconds = 0;
  loop_.pause_until(clock_.now() + std::chrono::milliseconds(milliseconds));
}

void PageLiveRun::end() {
  if (!loop_.running()) return;
  loop_.end();
  front_end_.present(session_.machine());
}

}  // namespace pcscreen::frontend::web
