// SPDX-License-Identifier: MIT
#include "frontend/web/live_page.hpp"

#include "frontend/web/page_frame.hpp"
#include "frontend/web/web_front_end.hpp"
#include "frontend/window/monitor_blink.hpp"
#include "host/session.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"

namespace pcscreen::frontend::web {

PageRunEnd run_session_on_page(host::Session& session, const live::Application& application) {
  PageFrame frame;
  WebFrontEnd front_end(frame);
  live::SteadyWallClock clock;
  // A hidden tab's timers wake once a second, and after some minutes hidden once a minute: the
  // ticks of up to a minute asleep come when it wakes, so the emulated clock keeps time; a tab
  // stopped for longer loses the rest rather than spinning through them.
  constexpr unsigned kOneMinuteOfTicks = 1092;
  live::RunLoopSettings settings;
  settings.stall_catch_up_ticks = kOneMinuteOfTicks;
  // Blocked in a key read, the program sees no tick: the page wakes only when the cursor's
  // phase turns (blinking characters turn on the same beat).
  settings.blocked_wake_ticks = window::kCursorPhaseTicks;
  live::RunLoop loop(session, front_end, clock, settings);
  const int status = loop.run(application);
  if (loop.input_ended()) return {.status = status, .stopped = true};
  front_end.present(session.machine());
  return {.status = status};
}

}  // namespace pcscreen::frontend::web
