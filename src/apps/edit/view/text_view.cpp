// SPDX-License-Identifier: MIT
#include "apps/edit/view/text_view.hpp"

#include <algorithm>
#include <limits>

#include "apps/edit/view/line_layout.hpp"
#include "apps/edit/view/screen.hpp"

namespace pcscreen::apps::edit {
namespace {

// Maps the part of the text starting at top_line_ and left_column_ onto a block of screen rows and
// draws it there. follow() moves that origin to the cursor and scroll() moves it by lines alone;
// neither paints, so draw() has to come after them. draw() compares each row with its key in
// drawn_ and writes just those that differ, while position_at() turns a screen cell back into a
// place in the text.
constexpr std::size_t kNoColumn = std::numeric_limits<std::size_t>::max();
constexpr std::size_t kSideStep = 8;  // extra columns shown when the view scrolls sideways

}  // namespace

void TextView::set_area(int first_row, int rows, int columns) {
  first_row_ = first_row;
  rows_ = std::max(1, rows);
  columns_ = std::max(1, columns);
  // The keys in drawn_ don't record where a row stood on the screen, so they mean nothing once the
  // area moves.
  forget();
}

void TextView::follow(const TextEditor& editor) {
  const TextPosition cursor = editor.cursor();
  const auto rows = static_cast<std::size_t>(rows_);
  if (cursor.line < top_line_) top_line_ = cursor.line;
  if (cursor.line >= top_line_ + rows) top_line_ = cursor.line - rows + 1;
  const std::size_t column = column_of(editor.document().text.line(cursor.line), cursor.index);
  const auto columns = static_cast<std::size_t>(columns_);
  if (column < left_column_) left_column_ = column > kSideStep ? column - kSideStep : 0;
  // Goes 8 columns further than needed, so that typing on doesn't scroll at each character: with
  // 80 columns, column 80 gives a left column of 9.
  if (column >= left_column_ + columns) left_column_ = column - columns + 1 + kSideStep;
}

void TextView::scroll(long lines, const TextEditor& editor) {
  const long last = static_cast<long>(editor.document().text.line_count()) - 1;
  // Signed arithmetic lets a scroll above the start go negative and clamp to 0; the last line can
  // still reach the top row.
  top_line_ = static_cast<std::size_t>(
      std::clamp(static_cast<long>(top_line_) + lines, 0L, std::max(0L, last)));
}

int TextView::cursor_col(const TextEditor& editor) const {
  const TextPosition cursor = editor.cursor();
  const std::size_t column = column_of(editor.document().text.line(cursor.line), cursor.index);
  return static_cast<int>(column - left_column_);
}

void TextView::draw(Ui& ui, const TextEditor& editor) {
  const TextBuffer& text = editor.document().text;
  drawn_.resize(static_cast<std::size_t>(rows_));
  const bool selecting = editor.has_selection();
  const auto [from, to] = editor.selection();
  const auto columns = static_cast<std::size_t>(columns_);
  ui.screen.begin_update();
  for (int r = 0; r < rows_; ++r) {
    const std::size_t number = top_line_ + static_cast<std::size_t>(r);
    std::string cells;
    std::size_t mark_from = kNoColumn;
    std::size_t mark_to = kNoColumn;
    if (number < text.line_count()) {
      const Line& line = text.line(number);
      const std::string all = screen_columns(line);
      if (left_column_ < all.size()) cells = all.substr(left_column_, columns);
      if (selecting && number >= from.line && number <= to.line) {
        const std::size_t start = number == from.line ? column_of(line, from.index) : 0;
        // A selection that goes on past this line takes one cell for its line break.
        const std::size_t end = number == to.line ? column_of(line, to.index) : all.size() + 1;
        mark_from = std::max(start, left_column_) - left_column_;
        // From here the marks count from the left edge of the view: at left column 10 with 80
        // columns, a selection over columns 4 to 95 becomes 0 to 80.
        mark_to = end > left_column_ ? std::min(end - left_column_, columns) : 0;
        if (mark_from >= mark_to) mark_from = mark_to = kNoColumn;
      }
    }
    // Blanks up to the full width erase what a longer line left behind.
    cells.resize(columns, ' ');
    std::string key = cells;
    // The key holds text and marks but no colours, so a new theme shows on unchanged rows only
    // after forget().
    key += std::to_string(mark_from) + ":" + std::to_string(mark_to);
    if (drawn_[static_cast<std::size_t>(r)] == key) continue;
    drawn_[static_cast<std::size_t>(r)] = key;
    const int row = first_row_ + r;
    if (mark_from == kNoColumn) {
      ui.screen.write(0, row, cells, ui.theme.text);
      continue;
    }
    ui.screen.write(0, row, cells.substr(0, mark_from), ui.theme.text);
    ui.screen.write(static_cast<int>(mark_from), row, cells.substr(mark_from, mark_to - mark_from),
                    ui.theme.selection);
    ui.screen.write(static_cast<int>(mark_to), row, cells.substr(mark_to), ui.theme.text);
  }
  const TextPosition cursor = editor.cursor();
  ui.screen.set_cursor(cursor_col(editor), first_row_ + static_cast<int>(cursor.line - top_line_));
  ui.screen.end_update();
}

std::optional<TextPosition> TextView::position_at(int col, int row, const TextBuffer& text) const {
  if (row < first_row_ || row >= first_row_ + rows_ || col < 0 || col >= columns_) {
    return std::nullopt;
  }
  // A cell below the end of the text counts as the last line; the text must have at least one
  // line.
  const std::size_t number =
      std::min(top_line_ + static_cast<std::size_t>(row - first_row_), text.line_count() - 1);
  const Line& line = text.line(number);
  return TextPosition{number, index_at_column(line, left_column_ + static_cast<std::size_t>(col))};
}

}  // namespace pcscreen::apps::edit
