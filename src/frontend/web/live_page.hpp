// SPDX-License-Identifier: MIT
#pragma once

#include "frontend/web/page_frame.hpp"
#include "frontend/web/web_front_end.hpp"
#include "live/application.hpp"
#include "live/run_loop.hpp"
#include "live/wall_clock.hpp"

namespace pcscreen::host {
class Session;
}

namespace pcscreen::frontend::web {

// How a live run on the page ended.
struct PageRunEnd {
  int status = 0;
  bool stopped = false;  // the page ended it (another set-up was chosen, the page closes)
};

// The run loop's settings on a page: a hidden tab's missed ticks are kept, and a blocked key
// read wakes only when the cursor's phase turns.
live::RunLoopSettings page_run_settings();

// Runs `application` on the session live on the page, in real time, until it returns or the
// page stops it: the run loop with the page's front end, the screen shown when it returns.
PageRunEnd run_session_on_page(host::Session& session, const live::Application& application);

// A live run on the page that the page's script drives call by call (a JavaScript program):
// from construction to end() the session is on the run loop with the page's front end, and its
// key reads wait for the page's user.
class PageLiveRun {
 public:
  explicit PageLiveRun(host::Session& session);
  ~PageLiveRun();
  PageLiveRun(const PageLiveRun&) = delete;
  PageLiveRun& operator=(const PageLiveRun&) = delete;

  // Lets `milliseconds` of wall time pass between the program's calls: ticks, frames, input.
  void pause(int milliseconds);
  // Gives the session back and shows the screen as the program left it.
  void end();

 private:
  host::Session& session_;
  PageFrame frame_;
  WebFrontEnd front_end_;
  live::SteadyWallClock clock_;
  live::RunLoop loop_;
};

}  // namespace pcscreen::frontend::web
