// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "apps/edit/document/text_editor.hpp"
#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

// The text area of the screen: a window onto the document that follows the cursor, scrolled
// by lines and by columns (long lines scroll sideways). It draws into the driver's shadow
// image only the rows that changed since it last drew them.
class TextView {
 public:
  void set_area(int first_row, int rows, int columns);
  int rows() const { return rows_; }

  // Scrolls so that the cursor is inside the area.
  void follow(const TextEditor& editor);
  void scroll(long lines, const TextEditor& editor);
  void draw(Ui& ui, const TextEditor& editor);
  // The screen no longer shows what was drawn (a new start-up): draw every row next time.
  void forget() { drawn_.clear(); }

  // The place in the text under a screen cell, or empty outside the area.
  std::optional<TextPosition> position_at(int col, int row, const TextBuffer& text) const;
  int cursor_col(const TextEditor& editor) const;

 private:
  int first_row_ = 1;
  int rows_ = 23;
  int columns_ = 80;
  std::size_t top_line_ = 0;
  std::size_t left_column_ = 0;
  std::vector<std::string> drawn_;  // per row: what was drawn there, as a comparable key
};

}  // namespace pcscreen::apps::edit
