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

// The active writer and mapper. Its limits, columns and rows live only in ScreenInfo.
// Graphics is active exactly when `writer` is the graphics writer.
struct Presentation {
  Writer writer = nullptr;
  display::AttributeMapper mapper = nullptr;  // active_mapper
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
