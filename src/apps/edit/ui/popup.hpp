// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string_view>

#include "pcscreen/far_ptr.hpp"
#include "pcscreen/popup_steps.hpp"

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

// The editor's window calls for the library's popup steps: the record in the program's own
// memory, and no driver call while an exception (a key script played out, a machine fault)
// ends the run, which leaves the screen as it stands to be looked at.
class EditorWindows {
 public:
  EditorWindows(Screen& screen, WindowMemory& memory);
  std::uint32_t measure(int col, int row, int width, int height, int planes);
  FarPtr take(std::uint32_t size);
  std::int16_t open(FarPtr record, std::uint16_t attribute);
  std::int16_t swap(FarPtr record);
  std::int16_t close(FarPtr record);
  void give_back(FarPtr record);
  bool run_over() const;

 private:
  Screen* screen_;
  WindowMemory* memory_;
  int exceptions_at_open_;
};

// A popup window for as long as the object lives, by the library's steps: measured, opened
// and shown when made, showing blanks in its attribute; hidden and closed when it goes, which
// puts back exactly what it covered. A window with pixel planes is a picture window: it takes
// the screen into the graphics mode.
class Popup : public BasicPopup<EditorWindows> {
 public:
  Popup(Screen& screen, WindowMemory& memory, Rect rect, std::uint16_t attribute, int planes = 0);

  const Rect& rect() const { return rect_; }
  // False when there was no memory for its record: nothing may be drawn then, and the screen
  // reports the failure.
  bool shown() const { return !record().is_null(); }

 private:
  Rect rect_;
};

// A frame around the rectangle with a centred title on its top edge, the inside blank.
void draw_frame(Screen& screen, const Rect& rect, std::uint16_t attribute, std::string_view title);

}  // namespace pcscreen::apps::edit
