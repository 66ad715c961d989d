// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::graphics {

// The software cursor of graphics mode: a solid block over one cell in inverted colours, blinked
// by the timer-tick handler. The host's side keeps the handler out by the order of its stores:
// hiding sets `blink_disabled` before it touches the cursor, and moving clears it only after
// the new place and countdown are stored.

// Erases the cursor at once; the new one shows at the next timer tick. A place outside the
// graphics screen (row past the last row start, column past 79) leaves the cursor hidden.
void graphics_cursor_move(driver::DriverState& state, std::uint16_t col, std::uint16_t row);

// Erases the cursor if it is shown; blinking stays off until the next move.
void graphics_cursor_hide(driver::DriverState& state);

// Inverts the cursor cell in all four planes and flips `cursor_shown`; two toggles restore the
// cell exactly.
void graphics_cursor_toggle(driver::DriverState& state);

// Keeps the cursor out of the way of a routine that programs the VGA away from its rest state
// or moves pixels: the cursor is erased and blinking held off while the guard lives, and the
// `blink_disabled` value found is put back at the end, so a blinking cursor resumes at its next
// toggle and a hidden one stays hidden.
class CursorOutOfTheWay {
 public:
  explicit CursorOutOfTheWay(driver::DriverState& state);
  ~CursorOutOfTheWay();
  CursorOutOfTheWay(const CursorOutOfTheWay&) = delete;
  CursorOutOfTheWay& operator=(const CursorOutOfTheWay&) = delete;

 private:
  driver::DriverState& state_;
  std::uint16_t saved_blink_disabled_;
};

}  // namespace pcscreen::graphics
