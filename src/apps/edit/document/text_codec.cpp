// SPDX-License-Identifier: MIT
#include "apps/edit/document/text_codec.hpp"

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

// What multibyte_at decoded: the character's number and how many bytes it took, so that callers
// can step past it.
struct Utf8Sequence {
  char32_t code_point;
  std::size_t length;
};

// A well-formed UTF-8 sequence of two to four bytes at the start of `bytes`: no overlong form,
// no surrogate, nothing above 10FFFFh.
std::optional<Utf8Sequence> multibyte_at(std::string_view bytes) {
  // Callers pass at least one byte, since the lead is read before any size check. The cast keeps
  // bytes from 80h up from turning negative where char is signed.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t minimum = 0;
  // C0h and C1h are left out because they could only begin overlong forms, and F5h and up because
  // they would exceed 10FFFFh.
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
  if (bytes.size() < length) return std::nullopt;
  // Each further byte must look like 10xxxxxx and adds six bits. E2 94 80 starts as 2, becomes
  // 94h, then 2500h.
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    code_point = (code_point << 6) | (byte(i) & 0x3F);
  }
  // The lead byte alone does not rule out every bad form: E0 80 80 has a valid lead but decodes to
  // 0, below the minimum of 800h for three bytes.
  if (code_point < minimum || code_point > 0x10FFFF ||
      (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    return std::nullopt;
  }
  return Utf8Sequence{code_point, length};
}

// Writes one to three bytes, so c must not exceed FFFFh; the code page's table stays below that.
// E9h becomes C3 A9.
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

// The length a lead byte announces, or 0 for a byte that starts no sequence.
std::size_t sequence_length(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Appends the glyphs of one line's bytes.
void decode_line(std::string_view bytes, Encoding encoding, Line& line, std::size_t& raw) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (encoding == Encoding::kCp437 || byte < 0x80) {
      line += static_cast<Glyph>(byte);
      ++i;
      continue;
    }
    const auto sequence = multibyte_at(bytes.substr(i));
    // 0 can stand for "no character" because the codes found in the table start at 80h.
    const unsigned char code = sequence ? cp437_high_from_unicode(sequence->code_point) : 0;
    if (code != 0) {
      line += static_cast<Glyph>(code);
      i += sequence->length;
      continue;
    }
    // Not a character of the code page: its bytes are kept.
    const std::size_t length = sequence ? sequence->length : 1;
    for (std::size_t k = 0; k < length; ++k) {
      line += static_cast<Glyph>(kRawByte | static_cast<unsigned char>(bytes[i + k]));
    }
    raw += length;
    i += length;
  }
}

}  // namespace

// Codes below 80h come back unchanged, control codes included.
char32_t cp437_high_to_unicode(unsigned char code) {
  return code < 0x80 ? code : kHighHalf[code - 0x80];
}

// Searches only the upper half, so an ASCII character gives 0 as well. 2500h stands at index 68
// and gives C4h.
unsigned char cp437_high_from_unicode(char32_t code_point) {
  for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] == code_point) return static_cast<unsigned char>(0x80 + i);
  }
  return 0;
}

// Each raw byte becomes its own '?', so a three-byte character outside the code page gives three
// of them, and utf8_from_codes cannot restore the name.
std::string codes_from_utf8(std::string_view text) {
  Line line;
  std::size_t raw = 0;
  decode_line(text, Encoding::kUtf8, line, raw);
  std::string codes;
  for (const Glyph glyph : line)
    codes += (glyph & kRawByte) != 0 ? '?' : static_cast<char>(code_of(glyph));
  return codes;
}

std::string utf8_from_codes(std::string_view codes) {
  std::string out;
  for (const char c : codes)
    append_utf8(out, cp437_high_to_unicode(static_cast<unsigned char>(c)));
  return out;
}

// Counts well-formed sequences against bytes that belong to none; ASCII counts for neither. With
// `at_end` false, a sequence cut off by the end of the piece is put aside in unfinished_ instead
// of being counted as stray.
void TextScan::count_sequences(std::string_view bytes, bool at_end) {
  for (std::size_t i = 0; i < bytes.size();) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = sequence_length(byte);
    if (!at_end && length != 0 && i + length > bytes.size()) {
      unfinished_.assign(bytes.substr(i));  // decided when the next piece comes
      return;
    }
    if (const auto sequence = multibyte_at(bytes.substr(i))) {
      ++sequences_;
      i += sequence->length;
    } else {
      ++stray_;
      ++i;
    }
  }
}

// The pieces may be cut anywhere. The newline test must come before last_ and size_ are updated,
// because it needs their values from before this piece.
void TextScan::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  binary_ = binary_ || bytes.find('\0') != std::string_view::npos;
  if (!newline_seen_) {
    const std::size_t newline = bytes.find('\n');
    if (newline != std::string_view::npos) {
      newline_seen_ = true;
      // A line feed that opens the piece has its predecessor in the piece before, kept in
      // last_[1].
      const char before = newline > 0 ? bytes[newline - 1] : last_[1];
      crlf_ = size_ + newline > 0 && before == '\r';
    }
  }
  if (bytes.size() >= 2) {
    last_[0] = bytes[bytes.size() - 2];
  } else {
    // A piece of one byte pushes the previous last byte back by one, so that a CR LF fed as two
    // pieces is still seen at the end.
    last_[0] = last_[1];
  }
  last_[1] = bytes.back();
  size_ += bytes.size();
  if (unfinished_.empty()) {
    count_sequences(bytes, false);
    return;
  }
  // A sequence is at most four bytes: its end is in the first three of this piece.
  std::string joined = std::move(unfinished_);
  unfinished_.clear();
  const std::size_t borrowed = std::min<std::size_t>(bytes.size(), 3);
  joined.append(bytes.substr(0, borrowed));
  const std::size_t carried = joined.size() - borrowed;
  std::size_t i = 0;
  // Only sequences that start in the carried bytes are settled here; the borrowed bytes serve to
  // complete them. With E2 carried and 94 80 41 borrowed, the sequence ends at i = 3.
  while (i < carried) {
    const auto byte = static_cast<unsigned char>(joined[i]);
    const std::size_t length = sequence_length(byte);
    // Still too short, and the whole piece is already borrowed: wait for more. With three bytes
    // borrowed this cannot happen, as a sequence needs at most three after its lead.
    if (length != 0 && i + length > joined.size() && borrowed == bytes.size()) {
      unfinished_.assign(std::string_view(joined).substr(i));
      return;
    }
    if (const auto sequence = multibyte_at(std::string_view(joined).substr(i))) {
      ++sequences_;
      i += sequence->length;
    } else {
      ++stray_;
      ++i;
    }
  }
  // Skips the borrowed bytes that a carried sequence used up, so that they are not counted twice.
  count_sequences(bytes.substr(i - carried), false);
}

TextFormat TextScan::format() const {
  // Works on a copy, so that a sequence cut off by the end of the file can be counted as final
  // without changing the scan itself.
  TextScan last = *this;
  if (!last.unfinished_.empty()) {
    const std::string unfinished = std::move(last.unfinished_);
    last.unfinished_.clear();
    last.count_sequences(unfinished, true);
  }
  TextFormat format;
  // A tie goes to UTF-8, and so does pure ASCII, where both counts are 0.
  format.encoding = binary_ || last.stray_ > last.sequences_ ? Encoding::kCp437 : Encoding::kUtf8;
  format.ending = crlf_ ? LineEnding::kCrLf : LineEnding::kLf;
  format.final_newline = format.ending == LineEnding::kCrLf
                             ? size_ >= 2 && last_[0] == '\r' && last_[1] == '\n'
                             : size_ >= 1 && last_[1] == '\n';
  return format;
}

TextDecoder::TextDecoder(const TextFormat& format, std::function<void(const Line&)> take)
    : format_(format),
      ending_(format.ending == LineEnding::kCrLf ? "\r\n" : "\n"),
      take_(std::move(take)) {}

// line_ is reused for each line, so `take` must copy what it wants to keep.
void TextDecoder::emit(std::string_view bytes) {
  line_.clear();
  decode_line(bytes, format_.encoding, line_, raw_);
  take_(line_);
}

// Only the format's own ending breaks a line. A lone LF in a CR LF file, or a CR in an LF file,
// stays in the line as a glyph and is written back from there.
void TextDecoder::feed(std::string_view bytes) {
  if (bytes.empty()) return;
  std::size_t from = 0;
  if (!pending_.empty()) {
    // The line begun in an earlier piece ends in this one, perhaps with a CR LF split
    // between the two.
    if (ending_.size() == 2 && pending_.back() == '\r' && bytes.front() == '\n') {
      // The CR was stored as part of the line before its LF came: "ab CR" followed by "LF cd"
      // emits "ab" and goes on at index 1.
      pending_.pop_back();
      emit(pending_);
      pending_.clear();
      from = 1;
    } else {
      const std::size_t end = bytes.find(ending_);
      if (end == std::string_view::npos) {
        pending_.append(bytes);
        return;
      }
      pending_.append(bytes.substr(0, end));
      emit(pending_);
      pending_.clear();
      from = end + ending_.size();
    }
  }
  for (;;) {
    const std::size_t end = bytes.find(ending_, from);
    if (end == std::string_view::npos) break;
    emit(bytes.substr(from, end - from));
    from = end + ending_.size();
  }
  // pending_ is empty by now, and the unfinished line must be copied because `bytes` belongs to
  // the caller.
  pending_.assign(bytes.substr(from));
}

void TextDecoder::finish() {
  // After a final line ending there is no further line; without one, what follows the last
  // ending (perhaps nothing, in an empty file) is the last line.
  if (!format_.final_newline) emit(pending_);
  pending_.clear();
}

// The bytes are gone through twice, as the decoder needs the format and the scan knows it only at
// the end.
DecodedText decode_text(std::string_view bytes) {
  TextScan scan;
  scan.feed(bytes);
  DecodedText text;
  text.binary = scan.binary();
  text.format = scan.format();
  TextDecoder decoder(text.format, [&](const Line& line) { text.lines.push_back(line); });
  decoder.feed(bytes);
  decoder.finish();
  text.raw_bytes = decoder.raw_bytes();
  return text;
}

namespace {

// The reverse of decode_line: raw glyphs and CP437 codes go out as their single byte, and only
// real characters from 80h up are encoded as UTF-8.
void encode_line(const Line& line, const TextFormat& format, std::string& out) {
  for (const Glyph glyph : line) {
    const unsigned char code = code_of(glyph);
    if (format.encoding == Encoding::kUtf8 && (glyph & kRawByte) == 0 && code >= 0x80) {
      append_utf8(out, cp437_high_to_unicode(code));
    } else {
      out += static_cast<char>(code);
    }
  }
}

}  // namespace

std::string encode_text(const std::vector<Line>& lines, const TextFormat& format) {
  const std::string_view ending = format.ending == LineEnding::kCrLf ? "\r\n" : "\n";
  std::string out;
  for (std::size_t n = 0; n < lines.size(); ++n) {
    encode_line(lines[n], format, out);
    // The ending separates lines; the last line gets one only if the file had it.
    if (n + 1 < lines.size() || format.final_newline) out += ending;
  }
  return out;
}

void encode_text(const TextBuffer& text, const TextFormat& format,
                 const std::function<void(std::string_view)>& write) {
  constexpr std::size_t kPiece = std::size_t{1} << 20;
  const std::string_view ending = format.ending == LineEnding::kCrLf ? "\r\n" : "\n";
  std::string out;
  out.reserve(kPiece + 4096);
  std::size_t n = 0;
  const std::size_t count = text.line_count();
  text.for_each_line([&](const Line& line) {
    encode_line(line, format, out);
    if (++n < count || format.final_newline) out += ending;
    // Checked after whole lines, so a piece can exceed kPiece by the length of a line. `write`
    // must be done with the bytes when it returns, since the buffer is then reused.
    if (out.size() >= kPiece) {
      write(out);
      out.clear();
    }
  });
  // A text that encodes to no bytes never calls `write`.
  if (!out.empty()) write(out);
}

}  // namespace pcscreen::apps::edit
