// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/edit/document/text_buffer.hpp"

namespace pcscreen::apps::edit {

// How a file's bytes stand for its text, found when it is read and kept for saving it, so that
// a file saved without changes is the same bytes again.
enum class Encoding {
  kUtf8,   // characters the code page has are decoded; every other byte is kept as it is
  kCp437,  // one byte, one character (also every file that is not text)
};
enum class LineEnding { kLf, kCrLf };

struct TextFormat {
  Encoding encoding = Encoding::kUtf8;
  LineEnding ending = LineEnding::kLf;
  bool final_newline = true;  // the last line ends with a line ending too
};

struct DecodedText {
  std::vector<Line> lines;
  TextFormat format;
  bool binary = false;        // it holds NUL bytes: not a text file
  std::size_t raw_bytes = 0;  // bytes of a UTF-8 file kept as they are
};

// The lines of a file's bytes. A file is read as UTF-8 unless it has bytes from 80h up that
// are mostly not UTF-8; the line ending is the one its first line ends with.
DecodedText decode_text(std::string_view bytes);
// The bytes of lines in a format.
std::string encode_text(const std::vector<Line>& lines, const TextFormat& format);

// The same, for a file read or written in pieces, so that a large file is never held whole
// beside its text. A first pass over the bytes finds their format ...
class TextScan {
 public:
  void feed(std::string_view bytes);
  TextFormat format() const;  // once every byte is fed
  bool binary() const { return binary_; }

 private:
  void count_sequences(std::string_view bytes, bool at_end);

  std::string unfinished_;  // the start of a sequence that the next piece may finish
  std::size_t sequences_ = 0;
  std::size_t stray_ = 0;
  std::size_t size_ = 0;
  bool binary_ = false;
  bool newline_seen_ = false;
  bool crlf_ = false;
  char last_[2] = {0, 0};  // the last two bytes so far, the last one in [1]
};

// ... and a second pass turns them into lines, each given to `take` as soon as it ends.
class TextDecoder {
 public:
  TextDecoder(const TextFormat& format, std::function<void(const Line&)> take);
  void feed(std::string_view bytes);
  void finish();                                  // the last line, once every byte is fed
  std::size_t raw_bytes() const { return raw_; }  // bytes of a UTF-8 file kept as they are

 private:
  void emit(std::string_view bytes);

  TextFormat format_;
  std::string_view ending_;
  std::function<void(const Line&)> take_;
  std::string pending_;  // the bytes of a line that has not ended yet
  Line line_;
  std::size_t raw_ = 0;
};

// Writes the lines of a text in a format, in pieces of about a megabyte.
void encode_text(const TextBuffer& text, const TextFormat& format,
                 const std::function<void(std::string_view)>& write);

// A name (a file's) between the screen's character codes and the UTF-8 of the file system. A
// character the code page lacks shows as '?'.
std::string codes_from_utf8(std::string_view text);
std::string utf8_from_codes(std::string_view codes);

// The code page's character for a code from 80h up, and the code for a character (0 when the
// code page has none).
char32_t cp437_high_to_unicode(unsigned char code);
unsigned char cp437_high_from_unicode(char32_t code_point);

}  // namespace pcscreen::apps::edit
