// SPDX-License-Identifier: MIT
#pragma once

#include "live/application.hpp"

namespace pcscreen::host {
class Session;
}

namespace pcscreen::frontend::web {

// How a live run on the page ended.
struct PageRunEnd {
  int status = 0;
  bool stopped = false;  // the page ended it (another set-up was chosen, the page closes)
};

// Runs `application` on the session live on the page, in real time, until it returns or the
// page stops it: the run loop with the page's front end, the screen shown when it returns.
PageRunEnd run_session_on_page(host::Session& session, const live::Application& application);

}  // namespace pcscreen::frontend::web
