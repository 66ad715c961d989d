// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace pcscreen::apps::edit {

// One character of the text. The low byte is its code in the PC's character set (code page
// 437), which is what the screen shows. kRawByte marks a byte of a UTF-8 file that stands for
// no character the code page has (a malformed sequence, or a character it lacks): it is shown
// as the code page's glyph of that byte and written back exactly as it was read.
using Glyph = char16_t;
using Line = std::u16string;
inline constexpr Glyph kRawByte = 0x100;

inline unsigned char code_of(Glyph glyph) {
  return static_cast<unsigned char>(glyph & 0xFF);
}

// A place in the text: a line and the index of a character in it (the end of the line is
// index size()).
struct TextPosition {
  std::size_t line = 0;
  std::size_t index = 0;
  friend constexpr auto operator<=>(const TextPosition&, const TextPosition&) = default;
};

// The text being edited, as lines of glyphs in the memory of our own process: its size is
// limited by that memory, not by the PC's. There is always at least one line.
class TextBuffer {
 public:
  TextBuffer() : lines_(1) {}
  explicit TextBuffer(std::vector<Line> lines);

  std::size_t line_count() const { return lines_.size(); }
  const Line& line(std::size_t n) const { return lines_[n]; }
  const std::vector<Line>& lines() const { return lines_; }
  // The same place moved into the text: line at most the last, index at most the line's end.
  TextPosition clamp(TextPosition at) const;
  TextPosition end() const { return {lines_.size() - 1, lines_.back().size()}; }

  void insert(TextPosition at, Glyph glyph);
  void overwrite(TextPosition at, Glyph glyph);  // replaces the glyph there, or appends at the end
  // Inserts text that may hold several lines (split as `lines`); returns the place after it.
  TextPosition insert_lines(TextPosition at, const std::vector<Line>& lines);
  // Splits the line at the place; the rest goes to a new line below.
  void split_line(TextPosition at);
  // The text from `from` to `to` (from <= to), as lines; and its removal.
  std::vector<Line> copy(TextPosition from, TextPosition to) const;
  void erase(TextPosition from, TextPosition to);

 private:
  std::vector<Line> lines_;
};

}  // namespace pcscreen::apps::edit
