// SPDX-License-Identifier: MIT
#include "apps/edit/ui/popup.hpp"

#include <exception>
#include <string>

#include "apps/edit/ui/window_memory.hpp"
#include "apps/edit/view/screen.hpp"
#include "pcscreen/drawing.hpp"

namespace pcscreen::apps::edit {

// Carries out the window steps of a popup through the screen, with the record of each window taken
// from the stack in program memory, and draws frames. Steps that return a status answer 0, because
// the screen keeps any failure for the editor to show. The exception count noted here is what
// run_over() later compares with.
EditorWindows::EditorWindows(Screen& screen, WindowMemory& memory)
    : screen_(&screen), memory_(&memory), exceptions_at_open_(std::uncaught_exceptions()) {}

std::uint32_t EditorWindows::measure(int col, int row, int width, int height, int planes) {
  return screen_->measure_window(col, row, width, height, planes);
}

FarPtr EditorWindows::take(std::uint32_t size) {
  const FarPtr record = memory_->take(size);
  // Nothing is drawn without a window: it would be drawn over what it cannot put back.
  if (record.is_null()) {
    // The screen keeps this only if no earlier failure is still waiting.
    screen_->report("there is no room for a window record of " + std::to_string(size) + " bytes");
  }
  return record;
}

// The screen checks every status and reports a failure itself.
std::int16_t EditorWindows::open(FarPtr record, std::uint16_t attribute) {
  screen_->open_window(record, attribute);
  return 0;
}

std::int16_t EditorWindows::swap(FarPtr record) {
  screen_->swap_window(record);
  return 0;
}

std::int16_t EditorWindows::close(FarPtr record) {
  screen_->close_window(record);
  return 0;
}

void EditorWindows::give_back(FarPtr record) {
  memory_->give_back(record);
}

// The comparison is with the count at construction, not with zero: a popup made while one
// exception is already unwinding starts at 1 and counts the run as over only at 2.
bool EditorWindows::run_over() const {
  return std::uncaught_exceptions() > exceptions_at_open_;
}

Popup::Popup(Screen& screen, WindowMemory& memory, Rect rect, std::uint16_t attribute, int planes)
    : BasicPopup(EditorWindows(screen, memory), rect.col, rect.row, rect.width, rect.height,
                 attribute, planes),
      rect_(rect) {}

void draw_frame(Screen& screen, const Rect& rect, std::uint16_t attribute, std::string_view title) {
  int row = rect.row;
  for (const std::string& line : frame_lines(rect.width, rect.height, FrameStyle::kDouble, title))
    screen.write(rect.col, row++, line, attribute);
}

}  // namespace pcscreen::apps::edit
