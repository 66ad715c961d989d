// SPDX-License-Identifier: MIT
#include "apps/edit/popup.hpp"

#include <exception>
#include <string>

#include "apps/edit/screen.hpp"
#include "apps/edit/window_memory.hpp"
#include "pcscreen/drawing.hpp"

namespace pcscreen::apps::edit {

Popup::Popup(Screen& screen, WindowMemory& memory, Rect rect, std::uint16_t attribute, int planes)
    : screen_(screen),
      memory_(memory),
      rect_(rect),
      exceptions_at_open_(std::uncaught_exceptions()) {
  const std::uint32_t size =
      screen.measure_window(rect.col, rect.row, rect.width, rect.height, planes);
  record_ = memory.take(size);
  if (record_.is_null()) {
    // Nothing is drawn without a window: it would be drawn over what it cannot put back.
    screen.report("there is no room for a window record of " + std::to_string(size) + " bytes");
    return;
  }
  screen.open_window(record_, attribute);
  screen.swap_window(record_);
}

Popup::~Popup() {
  if (record_.is_null()) return;
  // A run that ends by an exception (a key script played out, a machine fault) leaves the
  // screen as it stands, so that it can be looked at; the driver is not called again.
  if (std::uncaught_exceptions() > exceptions_at_open_) return;
  screen_.swap_window(record_);
  screen_.close_window(record_);
  memory_.give_back(record_);
}

void draw_frame(Screen& screen, const Rect& rect, std::uint16_t attribute, std::string_view title) {
  int row = rect.row;
  for (const std::string& line : frame_lines(rect.width, rect.height, FrameStyle::kDouble, title))
    screen.write(rect.col, row++, line, attribute);
}

}  // namespace pcscreen::apps::edit
