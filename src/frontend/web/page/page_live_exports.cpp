// SPDX-License-Identifier: MIT
// The functions behind a JavaScript program's live run on the page: the program is the
// outermost caller, and between its calls into the C interface the session stays on the
// page's run loop (frames, ticks, keys, mouse, speaker), which these begin, pause and end.
#include <emscripten.h>

#include <cstring>
#include <exception>

#include "api/c_handle.hpp"
#include "api/session_impl.hpp"
#include "frontend/web/live_page.hpp"

namespace {

void keep_message(const char* text, char* message, int size) {
  if (message == nullptr || size <= 0) return;
  std::strncpy(message, text, static_cast<std::size_t>(size) - 1);
  message[size - 1] = '\0';
}

}  // namespace

using pcscreen::frontend::web::PageLiveRun;

extern "C" {

// Puts the session on the page's run loop until pcscreen_page_live_end; its key reads then
// wait for the page's user. Null, with the reason in `message`, when it cannot.
EMSCRIPTEN_KEEPALIVE PageLiveRun* pcscreen_page_live_begin(pcscreen_session* session, char* message,
                                                           int message_size) {
  if (session == nullptr) {
    keep_message("no session", message, message_size);
    return nullptr;
  }
  try {
    if (pcscreen::SessionInternals::in_driver_call(session->cpp)) {
      keep_message("a live run cannot begin inside a driver call", message, message_size);
      return nullptr;
    }
    return new PageLiveRun(pcscreen::SessionInternals::for_live_run(session->cpp));
  } catch (const std::exception& error) {
    keep_message(error.what(), message, message_size);
    return nullptr;
  }
}

// Lets `milliseconds` pass on the run loop between two of the program's calls: the screen is
// shown, ticks come, the user's input waits in the keyboard buffer. The page suspends the
// module meanwhile. Returns 0, or -1 with the reason in `message`.
EMSCRIPTEN_KEEPALIVE int pcscreen_page_live_pause(PageLiveRun* run, int milliseconds, char* message,
                                                  int message_size) {
  if (run == nullptr) {
    keep_message("no live run", message, message_size);
    return -1;
  }
  try {
    run->pause(milliseconds);
    return 0;
  } catch (const std::exception& error) {
    keep_message(error.what(), message, message_size);
    return -1;
  }
}

// Ends the live run: the session is given back, as the program left it, and shown.
EMSCRIPTEN_KEEPALIVE void pcscreen_page_live_end(PageLiveRun* run) {
  if (run == nullptr) return;
  try {
    run->end();
  } catch (...) {
    // The session goes back all the same; the picture stays as it was last shown.
  }
  delete run;
}

}  // extern "C"
