// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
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

// Lines packed back to back: `codes` holds their characters' codes, `ends[i]` is the offset
// just past line i, and `raw` lists, in order, the offsets whose character is a raw byte.
struct LineBlock {
  std::string codes;
  std::vector<std::uint32_t> ends;
  std::vector<std::uint32_t> raw;

  std::size_t size() const { return ends.size(); }
  std::size_t start_of(std::size_t i) const { return i == 0 ? 0 : ends[i - 1]; }
  void append(const Line& line);
  void decode(std::size_t i, Line& into) const;
};

// The text being edited, in the memory of our own process: its size is limited by that memory,
// not by the PC's. There is always at least one line.
//
// A file of hundreds of megabytes must fit in little more than its own size, so the lines are
// not kept one string each (a string's header and its heap block cost more than a short line).
// They are packed into blocks of about `block_bytes` codes, one byte a character, with the few
// raw bytes of a UTF-8 file marked beside them. An edit unpacks the one or two blocks it
// touches and packs the result again, so its cost is bounded by the block size.
class TextBuffer {
 public:
  static constexpr std::size_t kDefaultBlockBytes = std::size_t{1} << 16;

  TextBuffer();
  explicit TextBuffer(const std::vector<Line>& lines, std::size_t block_bytes = kDefaultBlockBytes);

  // Builds a buffer line by line, as a file is read, without holding the lines twice.
  class Builder {
   public:
    explicit Builder(std::size_t block_bytes = kDefaultBlockBytes);
    void add(const Line& line);
    TextBuffer finish() &&;

   private:
    friend class TextBuffer;
    std::size_t block_bytes_;
    std::vector<LineBlock> blocks_;
  };

  std::size_t line_count() const { return line_count_; }
  Line line(std::size_t n) const;
  std::size_t line_size(std::size_t n) const;
  std::vector<Line> lines() const;  // every line: for small texts and tests
  // Calls `visit` with each line in order; the line it gets is valid during that call only.
  template <class Visit>
  void for_each_line(Visit&& visit) const;

  // The same place moved into the text: line at most the last, index at most the line's end.
  TextPosition clamp(TextPosition at) const;
  TextPosition end() const { return {line_count_ - 1, line_size(line_count_ - 1)}; }

  void insert(TextPosition at, Glyph glyph);
  void overwrite(TextPosition at, Glyph glyph);  // replaces the glyph there, or appends at the end
  // Inserts text that may hold several lines (split as `lines`); returns the place after it.
  TextPosition insert_lines(TextPosition at, const std::vector<Line>& lines);
  // Splits the line at the place; the rest goes to a new line below.
  void split_line(TextPosition at);
  // The text from `from` to `to` (from <= to), as lines; and its removal.
  std::vector<Line> copy(TextPosition from, TextPosition to) const;
  void erase(TextPosition from, TextPosition to);

  // The number of blocks the lines are packed in (for tests of the packing).
  std::size_t block_count() const { return blocks_.size(); }

 private:
  struct Located {
    std::size_t block;
    std::size_t index;  // of the line in its block
  };

  Located locate(std::size_t line) const;
  // Replaces `count` lines from `first` on (count may be 0: an insertion before `first`).
  void replace(std::size_t first, std::size_t count, std::vector<Line> with);
  void renumber();

  std::size_t block_bytes_;
  std::vector<LineBlock> blocks_;
  std::vector<std::size_t> first_lines_;  // the number of each block's first line
  std::size_t line_count_ = 0;
};

template <class Visit>
void TextBuffer::for_each_line(Visit&& visit) const {
  Line line;
  for (const LineBlock& block : blocks_) {
    for (std::size_t i = 0; i < block.size(); ++i) {
      block.decode(i, line);
      visit(static_cast<const Line&>(line));
    }
  }
}

}  // namespace pcscreen::apps::edit
