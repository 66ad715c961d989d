// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "state/attribute_state.hpp"

namespace pcscreen::driver {
struct DriverState;
}

namespace pcscreen::screen {

// Draws a rectangle of the shadow image onto the display. Width and height are tested as
// signed words: a rectangle with either not positive draws nothing.
using Writer = void (*)(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                        std::uint16_t width, std::uint16_t height);

// Moves the active presentation's cursor to (col, row), or hides it.
using CursorMove = void (*)(driver::DriverState& state, std::uint16_t col, std::uint16_t row);
using CursorHide = void (*)(driver::DriverState& state);

// The active presentation: the writer that draws the shadow image, the mapper of host attributes
// and the cursor. Its limits, columns and rows live only in ScreenInfo. Each presentation's
// select function sets every member, so the screen's code draws and places the cursor without
// knowing which presentation is active.
struct Presentation {
  Writer writer = nullptr;
  display::AttributeMapper mapper = nullptr;  // active_mapper
  // The graphics presentation's software cursor. Null in the text presentation and before the
  // first selection: the cursor is then the BIOS cursor of page 0.
  CursorMove move_cursor = nullptr;
  CursorHide hide_cursor = nullptr;
  bool graphics = false;  // set exactly while the graphics presentation is active
};

// The pending rectangle; right and bottom are exclusive.
struct DirtyRect {
  std::uint16_t left = 0, top = 0, right = 0, bottom = 0;
  bool rect_empty = true;
};

// One call of the active writer, as the refresh made it.
struct WriterCall {
  std::uint16_t col = 0, row = 0, width = 0, height = 0;
  friend bool operator==(const WriterCall&, const WriterCall&) = default;
};

struct ScreenState {
  Presentation presentation;
  DirtyRect pending;
  std::uint16_t update_depth = 0;
  bool force_full = false;
  // Debugging aid: while set, every writer call of the refresh is appended to writer_calls,
  // so a test can see exactly which runs reached the display. Off, it costs one test per call.
  bool record_writer_calls = false;
  std::vector<WriterCall> writer_calls;
};

}  // namespace pcscreen::screen
