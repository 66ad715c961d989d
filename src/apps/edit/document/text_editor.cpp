// SPDX-License-Identifier: MIT
#include "apps/edit/document/text_editor.hpp"

#include <algorithm>
#include <cctype>

#include "apps/edit/view/line_layout.hpp"

namespace pcscreen::apps::edit {
namespace {

// Turns motions, typing and searches into new cursor places and into edits of the document's
// TextBuffer. The selection is the span between the anchor and the cursor, so extending it means
// setting the anchor once and then moving the cursor. Typing, Enter and paste first remove the
// selection through delete_selection, then edit at the cursor and mark the document modified.
// Vertical motions share a remembered column that horizontal ones forget. The cursor must lie
// inside the text, so reset() has to follow a replacement of the document.
bool is_word_glyph(Glyph glyph) {
  const unsigned char code = code_of(glyph);
  return std::isalnum(code) != 0 || code == '_' || (code >= 0x80 && code < 0xB0) ||
         (code >= 0xE0 && code < 0xF0);
}

// code_of yields 0 to 255, the range tolower requires. It also drops the raw mark, so a raw byte
// matches a character of the same code.
unsigned char folded(Glyph glyph) {
  return static_cast<unsigned char>(std::tolower(code_of(glyph)));
}

bool matches_at(const Line& line, std::size_t at, const Line& needle) {
  if (at + needle.size() > line.size()) return false;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (folded(line[at + i]) != folded(needle[i])) return false;
  }
  return true;
}

}  // namespace

void TextEditor::reset() {
  cursor_ = {};
  anchor_.reset();
  wanted_column_.reset();
}

// Must run before the cursor moves, since a new anchor is taken from it. An existing anchor stays,
// which lets the selection grow over several motions.
void TextEditor::start_or_drop_selection(bool select) {
  if (!select) {
    anchor_.reset();
  } else if (!anchor_) {
    anchor_ = cursor_;
  }
}

void TextEditor::place(TextPosition at, bool select) {
  start_or_drop_selection(select);
  cursor_ = text().clamp(at);
  wanted_column_.reset();
}

TextPosition TextEditor::vertical(TextPosition at, long lines) {
  const Line& from = text().line(at.line);
  if (!wanted_column_) wanted_column_ = column_of(from, at.index);
  const long last = static_cast<long>(text().line_count()) - 1;
  const long target = std::clamp(static_cast<long>(at.line) + lines, 0L, last);
  const auto line = static_cast<std::size_t>(target);
  return {line, index_at_column(text().line(line), *wanted_column_)};
}

// Skips what lies between words, then the word itself: in "foo, bar" index 5 leads to 0. From a
// line's start it goes only to the end of the line above.
TextPosition TextEditor::word_left(TextPosition at) const {
  if (at.index == 0) {
    if (at.line == 0) return at;
    return {at.line - 1, text().line(at.line - 1).size()};
  }
  const Line& line = text().line(at.line);
  std::size_t i = at.index;
  while (i > 0 && !is_word_glyph(line[i - 1]))
    --i;
  while (i > 0 && is_word_glyph(line[i - 1]))
    --i;
  return {at.line, i};
}

// Skips the rest of the word, then the gap after it, so it lands on a word's start: in "foo, bar"
// index 0 leads to 5.
TextPosition TextEditor::word_right(TextPosition at) const {
  const Line& line = text().line(at.line);
  if (at.index >= line.size()) {
    if (at.line + 1 >= text().line_count()) return at;
    return {at.line + 1, 0};
  }
  std::size_t i = at.index;
  while (i < line.size() && is_word_glyph(line[i]))
    ++i;
  while (i < line.size() && !is_word_glyph(line[i]))
    ++i;
  return {at.line, i};
}

void TextEditor::move(Motion motion, bool select, std::size_t page_rows) {
  start_or_drop_selection(select);
  const bool vertical_motion = motion == Motion::kUp || motion == Motion::kDown ||
                               motion == Motion::kPageUp || motion == Motion::kPageDown;
  if (!vertical_motion) wanted_column_.reset();
  // A page of 0 rows still moves by one line.
  const long page = static_cast<long>(std::max<std::size_t>(page_rows, 1));
  TextPosition at = cursor_;
  switch (motion) {
    case Motion::kLeft:
      if (at.index > 0) {
        --at.index;
      } else if (at.line > 0) {
        at = {at.line - 1, text().line(at.line - 1).size()};
      }
      break;
    case Motion::kRight:
      if (at.index < text().line(at.line).size()) {
        ++at.index;
      } else if (at.line + 1 < text().line_count()) {
        at = {at.line + 1, 0};
      }
      break;
    case Motion::kUp:
      at = vertical(at, -1);
      break;
    case Motion::kDown:
      at = vertical(at, 1);
      break;
    case Motion::kPageUp:
      at = vertical(at, -page);
      break;
    case Motion::kPageDown:
      at = vertical(at, page);
      break;
    case Motion::kHome:
      at.index = 0;
      break;
    case Motion::kEnd:
      at.index = text().line(at.line).size();
      break;
    case Motion::kWordLeft:
      at = word_left(at);
      break;
    case Motion::kWordRight:
      at = word_right(at);
      break;
    case Motion::kTextStart:
      at = {};
      break;
    case Motion::kTextEnd:
      at = text().end();
      break;
  }
  cursor_ = at;
}

std::pair<TextPosition, TextPosition> TextEditor::selection() const {
  // Without an anchor both ends are the cursor.
  const TextPosition a = anchor_.value_or(cursor_);
  return a < cursor_ ? std::pair{a, cursor_} : std::pair{cursor_, a};
}

std::vector<Line> TextEditor::selected_text() const {
  if (!has_selection()) return {};
  const auto [from, to] = selection();
  return text().copy(from, to);
}

void TextEditor::delete_selection() {
  if (!has_selection()) {
    // An anchor equal to the cursor is no selection yet, but left in place it would become one as
    // soon as typing moved the cursor.
    anchor_.reset();
    return;
  }
  const auto [from, to] = selection();
  text().erase(from, to);
  cursor_ = from;
  anchor_.reset();
  wanted_column_.reset();
  changed();
}

void TextEditor::select_all() {
  anchor_ = TextPosition{};
  cursor_ = text().end();
}

void TextEditor::type(Glyph glyph) {
  // Noted before the deletion, which clears it. Typing x over "bc" in "abcd" must insert and give
  // "axd"; overwriting would also take the d.
  const bool replaced = has_selection();
  delete_selection();
  if (overwrite_ && !replaced) {
    text().overwrite(cursor_, glyph);
  } else {
    text().insert(cursor_, glyph);
  }
  ++cursor_.index;
  wanted_column_.reset();
  changed();
}

void TextEditor::enter() {
  delete_selection();
  text().split_line(cursor_);
  cursor_ = {cursor_.line + 1, 0};
  wanted_column_.reset();
  changed();
}

void TextEditor::backspace() {
  if (has_selection()) return delete_selection();
  anchor_.reset();
  // Nothing precedes the start of the text, so the document is not marked modified.
  if (cursor_ == TextPosition{}) return;
  const TextPosition end = cursor_;
  // At a line's start this goes to the end of the line above, so the erased span is the line break
  // and the two lines join.
  move(Motion::kLeft, false);
  text().erase(cursor_, end);
  changed();
}

void TextEditor::delete_forward() {
  if (has_selection()) return delete_selection();
  anchor_.reset();
  if (cursor_ == text().end()) return;
  TextPosition next = cursor_;
  if (next.index < text().line(next.line).size()) {
    ++next.index;
  } else {
    // The cursor is not at the end of the text, so a line below exists; erasing up to its start
    // joins it to this one.
    next = {next.line + 1, 0};
  }
  text().erase(cursor_, next);
  wanted_column_.reset();
  changed();
}

void TextEditor::paste(const std::vector<Line>& lines) {
  // With no lines at all the selection is kept, whereas a single empty line still deletes it.
  if (lines.empty()) return;
  delete_selection();
  cursor_ = text().insert_lines(cursor_, lines);
  wanted_column_.reset();
  changed();
}

bool TextEditor::find(const Line& needle) {
  if (needle.empty()) return false;
  // From the cursor on; from a selection (the last match), one character past its start, so
  // that finding again moves on. The line it starts in is searched last up to that place.
  TextPosition start = cursor_;
  if (has_selection()) start = {selection().first.line, selection().first.index + 1};
  const std::size_t count = text().line_count();
  for (std::size_t step = 0; step <= count; ++step) {
    const std::size_t number = (start.line + step) % count;
    const Line& line = text().line(number);
    const std::size_t from = step == 0 ? start.index : 0;
    // Adding on the left avoids subtracting from a line shorter than the needle, which would wrap
    // around.
    for (std::size_t i = from; i + needle.size() <= line.size(); ++i) {
      if (step == count && i >= start.index) break;
      if (matches_at(line, i, needle)) {
        anchor_ = TextPosition{number, i};
        cursor_ = {number, i + needle.size()};
        wanted_column_.reset();
        return true;
      }
    }
  }
  // The cursor and the selection are unchanged when nothing matches.
  return false;
}

void TextEditor::go_to_line(std::size_t number) {
  anchor_.reset();
  wanted_column_.reset();
  // 0 is treated like 1, as subtracting from it would wrap to a huge number and land on the last
  // line.
  cursor_ = text().clamp({number == 0 ? 0 : number - 1, 0});
}

}  // namespace pcscreen::apps::edit
