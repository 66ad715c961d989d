// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::apps::edit {

class Screen;
class WindowMemory;

struct Rect {
  int col = 0;
  int row = 0;
  int width = 0;
  int height = 0;
  bool contains(int c, int r) const {
    return c >= col && c < col + width && r >= row && r < row + height;
  }
};

// A popup window for as long as the object lives: measured, opened and shown (FN_MEASURE,
// FN_OPEN and FN_SWAP_WINDOW) when made, showing blanks in its attribute; hidden and closed
// (FN_SWAP and FN_CLOSE_WINDOW) when it goes, which puts back exactly what it covered. A window
// with pixel planes is a picture window: it takes the screen into the graphics mode.
class Popup {
 public:
  Popup(Screen& screen, WindowMemory& memory, Rect rect, std::uint16_t attribute, int planes = 0);
  ~Popup();
  Popup(const Popup&) = delete;
  Popup& operator=(const Popup&) = delete;

  const Rect& rect() const { return rect_; }
  // False when there was no memory for its record: nothing may be drawn then, and the screen
  // reports the failure.
  bool shown() const { return !record_.is_null(); }

 private:
  Screen& screen_;
  WindowMemory& memory_;
  Rect rect_;
  FarPtr record_;
  int exceptions_at_open_;
};

// A frame around the rectangle with a centred title on its top edge, the inside blank.
void draw_frame(Screen& screen, const Rect& rect, std::uint16_t attribute, std::string_view title);

}  // namespace pcscreen::apps::edit
