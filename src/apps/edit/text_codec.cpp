// SPDX-License-Identifier: MIT
#include "apps/edit/text_codec.hpp"

#include <array>
#include <optional>

namespace pcscreen::apps::edit {
namespace {

// Codes 80h to FFh of code page 437.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The length is in bytes, so that a caller can step over the sequence it has decoded.
struct Utf8Sequence {
  char32_t code_point;
  std::size_t length;
};

// A well-formed UTF-8 sequence of two to four bytes at the start of `bytes`: no overlong form,
// no surrogate, nothing above 10FFFFh.
std::optional<Utf8Sequence> multibyte_at(std::string_view bytes) {
  // `bytes` must not be empty, since the lead byte is read at once. Both callers test their index
  // first.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  // The lead byte gives the length and the top bits. C0h and C1h could only start overlong forms,
  // F5h and up would pass 10FFFFh, and 80h to BFh are continuation bytes, so none of them can
  // lead.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1F;
    minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0F;
    minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07;
    minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // A sequence cut off by the end of the input is refused before its missing bytes are read.
  if (bytes.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    // Six more bits from each continuation byte: E2h 94h 80h starts as 2, becomes 94h and ends as
    // 2500h.
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  // The minimum catches overlong forms the lead byte lets through: E0h 80h 80h decodes to 0, below
  // 800h.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  return Utf8Sequence{code_point, length};
}

// Writes at most three bytes, enough up to FFFFh, and the code page's table holds 16-bit values.
// E9h becomes C3h A9h.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-8 unless most of the bytes from 80h up are not part of well-formed sequences.
Encoding guess_encoding(std::string_view bytes) {
  // A sequence counts once whatever its length, and so does a stray byte. A tie goes to UTF-8,
  // which also covers plain ASCII with its 0 against 0.
  std::size_t sequences = 0;
  std::size_t stray = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
    } else if (const auto sequence = multibyte_at(bytes.substr(i))) {
      ++sequences;
      i += sequence->length;
    } else {
      ++stray;
      ++i;
    }
  }
  return stray > sequences ? Encoding::kCp437 : Encoding::kUtf8;
}

// Appends the glyphs of one line's bytes.
void decode_line(std::string_view bytes, Encoding encoding, Line& line, std::size_t& raw) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    // In code page 437 a byte is a glyph as it stands, so nothing is raw there. Below 80h the two
    // encodings agree.
    if (encoding == Encoding::kCp437 || byte < 0x80) {
      line += static_cast<Glyph>(byte);
      ++i;
      continue;
    }
    const auto sequence = multibyte_at(bytes.substr(i));
    // 0 covers both a malformed sequence and a character the code page lacks; the length below
    // tells them apart.
    const unsigned char code = sequence ? cp437_high_from_unicode(sequence->code_point) : 0;
    if (code != 0) {
      line += static_cast<Glyph>(code);
      i += sequence->length;
      continue;
    }
    // Not a character of the code page: its bytes are kept.
    const std::size_t length = sequence ? sequence->length : 1;
    // One glyph for each byte: the euro sign, E2h 82h ACh, becomes 1E2h, 182h, 1ACh and adds 3 to
    // the raw count. encode_text() writes the low bytes back.
    for (std::size_t k = 0; k < length; ++k) {
      line += static_cast<Glyph>(kRawByte | static_cast<unsigned char>(bytes[i + k]));
    }
    raw += length;
    i += length;
  }
}

}  // namespace

char32_t cp437_high_to_unicode(unsigned char code) {
  return code < 0x80 ? code : kHighHalf[code - 0x80];
}

// 0 means that the code page's upper half lacks the character. It cannot be mistaken for a result,
// as those start at 80h.
unsigned char cp437_high_from_unicode(char32_t code_point) {
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

// For names and messages on the screen, not for file contents: a raw byte becomes '?', so a
// character the code page lacks shows as one '?' for each of its bytes and cannot be turned back.
std::string codes_from_utf8(std::string_view text) {
  Line line;
  std::size_t raw = 0;
  decode_line(text, Encoding::kUtf8, line, raw);
  std::string codes;
  for (const Glyph glyph : line)
    codes += (glyph & kRawByte) != 0 ? '?' : static_cast<char>(code_of(glyph));
  return codes;
}

// The way back for text typed in a dialog. Codes below 80h pass through unchanged.
std::string utf8_from_codes(std::string_view codes) {
  std::string out;
  for (const char c : codes)
    append_utf8(out, cp437_high_to_unicode(static_cast<unsigned char>(c)));
  return out;
}

DecodedText decode_text(std::string_view bytes) {
  DecodedText text;
  // A zero byte marks the file as binary. It is then read as code page 437 without a guess, one
  // glyph for each byte.
  text.binary = bytes.find('\0') != std::string_view::npos;
  text.format.encoding = text.binary ? Encoding::kCp437 : guess_encoding(bytes);
  // The first newline decides the ending for the whole file. A lone newline in a CR LF file, or a
  // CR before a later newline in an LF file, stays in its line as a glyph and is written back from
  // there.
  const std::size_t first_newline = bytes.find('\n');
  text.format.ending = first_newline != std::string_view::npos && first_newline > 0 &&
                               bytes[first_newline - 1] == '\r'
                           ? LineEnding::kCrLf
                           : LineEnding::kLf;
  const std::string_view ending = text.format.ending == LineEnding::kCrLf ? "\r\n" : "\n";
  text.format.final_newline =
      bytes.size() >= ending.size() && bytes.substr(bytes.size() - ending.size()) == ending;
  // The last ending is kept as a flag instead of an empty line: "a\n" gives the one line "a", and
  // encode_text() adds the ending again.
  if (text.format.final_newline) bytes.remove_suffix(ending.size());
  for (;;) {
    const std::size_t end = bytes.find(ending);
    // Added before the test for the end, so even an empty file gives one line.
    Line& line = text.lines.emplace_back();
    decode_line(bytes.substr(0, end), text.format.encoding, line, text.raw_bytes);
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + ending.size());
  }
  return text;
}

std::string encode_text(const std::vector<Line>& lines, const TextFormat& format) {
  const std::string_view ending = format.ending == LineEnding::kCrLf ? "\r\n" : "\n";
  std::string out;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    for (const Glyph glyph : lines[n]) {
      const unsigned char code = code_of(glyph);
      // Only real characters from 80h up need converting. Raw bytes go out as they came in, and in
      // a code page 437 file the code is the byte.
      if (format.encoding == Encoding::kUtf8 && (glyph & kRawByte) == 0 && code >= 0x80) {
        append_utf8(out, cp437_high_to_unicode(code));
      } else {
        out += static_cast<char>(code);
      }
    }
    // Endings go between lines, and after the last only if the file had one: "a" and "b" without
    // the flag give "a\nb".
    if (n + 1 < lines.size() || format.final_newline) out += ending;
  }
  return out;
}

}  // namespace pcscreen::apps::edit
