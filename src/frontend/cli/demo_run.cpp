// SPDX-License-Identifier: MIT
#include "frontend/cli/demo_run.hpp"

#include <string>

#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "state/screen_info.hpp"

namespace pcscreen::frontend {
namespace {

// Plays a host application against a driver session and throws DemoError when a result is not as
// expected. The run starts the driver, reads its screen record from emulated memory, draws the
// application and takes a snapshot of the text on the monitor. It then saves a region, draws the
// dialog, restores the region and compares a second snapshot with the first. The first snapshot
// and the save must both come before the dialog is drawn.
std::uint16_t info_word(host::Session& session, FarPtr info, std::uint16_t field) {
  return session.machine().memory().read16(info.plus(field).linear());
}

// The characters and colours on the monitor, or nothing while it shows graphics; read from
// video memory without painting a picture.
std::optional<TextScreen> monitor_text(host::Session& session) {
  return read_display_text(display_hardware_of(session.machine()));
}

bool same_screen(const std::optional<TextScreen>& a, const std::optional<TextScreen>& b) {
  // Two missing texts count as equal, and one missing text as a difference; past this line both
  // can be dereferenced.
  if (!a || !b) return a.has_value() == b.has_value();
  // Equal sizes keep the loops below inside both screens.
  if (a->columns() != b->columns() || a->rows() != b->rows()) return false;
  for (int row = 0; row < a->rows(); ++row) {
    for (int col = 0; col < a->columns(); ++col) {
      if (!(a->at(col, row) == b->at(col, row))) return false;
    }
  }
  return true;
}

void check_host_saw_no_misuse(host::Session& session) {
  const std::vector<std::string>& errors = session.host().errors();
  if (errors.empty()) return;
  std::string message = "the host saw the driver misuse its services: " + errors.front();
  // With three errors the message quotes the first and ends in "(and 2 more)".
  if (errors.size() > 1) message += " (and " + std::to_string(errors.size() - 1) + " more)";
  throw DemoError(message);
}

}  // namespace

// Asks the client for the record's address once, then reads four 16-bit words at their field
// offsets.
DemoDisplay read_screen_info(host::Session& session) {
  const FarPtr info = session.client().screen_info();
  DemoDisplay display;
  display.type = info_word(session, info, display::ScreenInfo::kType);
  display.columns = info_word(session, info, display::ScreenInfo::kColumns);
  display.rows = info_word(session, info, display::ScreenInfo::kRows);
  display.limits = info_word(session, info, display::ScreenInfo::kLimits);
  return display;
}

DemoDisplay run_demo_application(host::Session& session, std::string_view options) {
  host::Client& client = session.client();
  const std::int16_t failed_images = client.init(options);
  if (failed_images != 0) {
    throw DemoError("FN_INIT could not obtain " + std::to_string(failed_images) +
                    " of the two screen images");
  }
  const DemoDisplay display = read_screen_info(session);
  // Stops before anything is drawn; 80 x 25 has room for the 48 x 9 cells of the dialog and its
  // shadow.
  if (display.columns < 80 || display.rows < 25) {
    throw DemoError("the demo needs at least 80 x 25 cells; the driver reports " +
                    std::to_string(display.columns) + " x " + std::to_string(display.rows));
  }

  draw_application(client, display);
  const std::optional<TextScreen> before_dialog = monitor_text(session);

  const DialogBox box = dialog_box(display);
  const FarPtr saved =
      client.save_region(static_cast<std::uint16_t>(box.col), static_cast<std::uint16_t>(box.row),
                         static_cast<std::uint16_t>(box.saved_width()),
                         static_cast<std::uint16_t>(box.saved_height()));
  if (saved.is_null()) throw DemoError("FN_SAVE_REGION found no memory for the dialog's region");
  draw_dialog(client, display, box);
  // The position repeats the one saved, so the cells go back where they came from.
  client.restore_region(saved, static_cast<std::uint16_t>(box.col),
                        static_cast<std::uint16_t>(box.row));

  // Taking the dialog away must give back exactly the screen it covered.
  if (!same_screen(before_dialog, monitor_text(session))) {
    throw DemoError("the screen under the dialog did not come back after FN_RESTORE_REGION");
  }
  // Comes after the last driver call, so it covers the whole run.
  check_host_saw_no_misuse(session);
  return display;
}

}  // namespace pcscreen::frontend
