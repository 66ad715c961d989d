// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string_view>

#include "frontend/cli/demo_screen.hpp"
#include "host/session.hpp"

namespace pcscreen::frontend {

// The demo application went wrong: the driver refused to start, the host saw it misuse its
// services, or the dialog did not leave the screen as it found it.
class DemoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The host application of `pcscreen demo`, on a session whose driver is loaded but not
// started: FN_INIT with the option string, the application screen, then the dialog shown over
// it and taken away again with FN_SAVE_REGION and FN_RESTORE_REGION. The driver is left
// running with the last screen on the display. Returns what ScreenInfo says about the display.
DemoDisplay run_demo_application(host::Session& session, std::string_view options);

// Reads the ScreenInfo record the driver publishes.
DemoDisplay read_screen_info(host::Session& session);

}  // namespace pcscreen::frontend
