// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "apps/edit/text_buffer.hpp"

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

// A name (a file's) between the screen's character codes and the UTF-8 of the file system. A
// character the code page lacks shows as '?'.
std::string codes_from_utf8(std::string_view text);
std::string utf8_from_codes(std::string_view codes);

// The code page's character for a code from 80h up, and the code for a character (0 when the
// code page has none).
char32_t cp437_high_to_unicode(unsigned char code);
unsigned char cp437_high_from_unicode(char32_t code_point);

}  // namespace pcscreen::apps::edit
