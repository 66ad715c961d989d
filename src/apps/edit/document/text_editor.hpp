// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "apps/edit/document/document.hpp"

namespace pcscreen::apps::edit {

enum class Motion {
  kLeft,
  kRight,
  kUp,
  kDown,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kWordLeft,
  kWordRight,
  kTextStart,
  kTextEnd,
};

// Editing a document: the cursor, the selection and every change to the text, independent of
// the screen. Every change marks the document modified.
class TextEditor {
 public:
  explicit TextEditor(Document& document) : document_(document) {}

  const Document& document() const { return document_; }
  TextPosition cursor() const { return cursor_; }
  bool overwrite() const { return overwrite_; }
  void toggle_overwrite() { overwrite_ = !overwrite_; }

  // Moves the cursor; with `select` the selection grows from where the cursor was.
  void move(Motion motion, bool select, std::size_t page_rows = 1);
  void place(TextPosition at, bool select);
  // A document that was replaced (opened, reloaded) starts at its top.
  void reset();

  // --- changes ---
  void type(Glyph glyph);  // replaces the selection; overwrites in overwrite mode
  void enter();
  void backspace();
  void delete_forward();
  void paste(const std::vector<Line>& lines);

  // --- selection ---
  bool has_selection() const { return anchor_.has_value() && *anchor_ != cursor_; }
  // The selection's ends, first before second; only when there is one.
  std::pair<TextPosition, TextPosition> selection() const;
  std::vector<Line> selected_text() const;
  void delete_selection();
  void select_all();
  void clear_selection() { anchor_.reset(); }

  // --- finding ---
  // Selects the next place, after the cursor and round past the end, where `needle` stands
  // (letters of either case match). False when it is nowhere.
  bool find(const Line& needle);
  // Goes to a line counted from 1 (clamped to the text).
  void go_to_line(std::size_t number);

 private:
  TextBuffer& text() { return document_.text; }
  const TextBuffer& text() const { return document_.text; }
  void changed() { document_.modified = true; }
  void start_or_drop_selection(bool select);
  TextPosition word_left(TextPosition at) const;
  TextPosition word_right(TextPosition at) const;
  TextPosition vertical(TextPosition at, long lines);

  Document& document_;
  TextPosition cursor_;
  std::optional<TextPosition> anchor_;
  std::optional<std::size_t> wanted_column_;  // kept across Up and Down
  bool overwrite_ = false;
};

}  // namespace pcscreen::apps::edit
