// SPDX-License-Identifier: MIT
#include "apps/edit/document/text_codec.hpp"

#include <gtest/gtest.h>

#include <random>

#include "frontend/render/cp437.hpp"

namespace pcscreen::apps::edit {
namespace {

// Checks the code page tables, the decoding of whole files and of files in pieces, and the
// encoding back to bytes. A table of small files fixes the expected format, line count and raw
// bytes, and serves twice: once decoded whole, once in pieces of 1 to 4 bytes. Random files then
// repeat the comparison with larger pieces. The rule under most of it is that decoding loses
// nothing, so encoding the lines with the detected format gives the very bytes that were read.
TEST(TextCodec, TheCodePageAgreesWithTheRenderers) {
  // The counter is an int because an unsigned char would wrap from FFh to 0 and the loop would
  // never end.
  for (int code = 0x80; code <= 0xFF; ++code) {
    const auto c = static_cast<unsigned char>(code);
    EXPECT_EQ(cp437_high_to_unicode(c), frontend::cp437_to_unicode(c)) << code;
    // The way back must give the same code, which also proves that no two codes share a character.
    EXPECT_EQ(cp437_high_from_unicode(cp437_high_to_unicode(c)), c) << code;
  }
  // Zero can stand for absence because the codes looked up here start at 80h.
  EXPECT_EQ(cp437_high_from_unicode(U'\u20AC'), 0) << "the euro sign is not in the code page";
}

struct FileCase {
  const char* name;
  // A std::string, since a file may hold zero bytes; the Binary case passes its length of 7,
  // without which the literal would end at its first byte.
  std::string bytes;
  Encoding encoding;
  LineEnding ending;
  bool final_newline;
  std::size_t lines;
  // Bytes kept as they are because the code page has no character for them: 3 for the euro sign, 1
  // for a stray FFh, 0 for a file read as code page 437.
  std::size_t raw_bytes;
  bool binary;
};

void PrintTo(const FileCase& c, std::ostream* os) {
  *os << c.name;
}

class TextFiles : public ::testing::TestWithParam<FileCase> {};

TEST_P(TextFiles, DecodeAsExpectedAndEncodeBackToTheSameBytes) {
  const FileCase& c = GetParam();
  const DecodedText text = decode_text(c.bytes);
  EXPECT_EQ(text.format.encoding, c.encoding);
  EXPECT_EQ(text.format.ending, c.ending);
  EXPECT_EQ(text.format.final_newline, c.final_newline);
  EXPECT_EQ(text.lines.size(), c.lines);
  EXPECT_EQ(text.raw_bytes, c.raw_bytes);
  EXPECT_EQ(text.binary, c.binary);
  EXPECT_EQ(encode_text(text.lines, text.format), c.bytes);
}

// Only the detected ending splits lines. In the CR LF file with a lone LF, the text is two lines,
// "a" and "b", LF, "c"; in the LF file a lone CR stays inside its line. An empty file still has
// one line, and so has a single newline, which differs only in final_newline.
INSTANTIATE_TEST_SUITE_P(
    Files, TextFiles,
    ::testing::Values(
        FileCase{"Empty", "", Encoding::kUtf8, LineEnding::kLf, false, 1, 0, false},
        FileCase{"OneNewline", "\n", Encoding::kUtf8, LineEnding::kLf, true, 1, 0, false},
        FileCase{"Ascii", "a\nb\n", Encoding::kUtf8, LineEnding::kLf, true, 2, 0, false},
        FileCase{"NoFinalNewline", "a\n\nb", Encoding::kUtf8, LineEnding::kLf, false, 3, 0, false},
        FileCase{"CrLf", "a\r\nb\r\n", Encoding::kUtf8, LineEnding::kCrLf, true, 2, 0, false},
        FileCase{"CrLfWithALoneLf", "a\r\nb\nc\r\n", Encoding::kUtf8, LineEnding::kCrLf, true, 2, 0,
                 false},
        FileCase{"LfWithALoneCr", "a\rb\n", Encoding::kUtf8, LineEnding::kLf, true, 1, 0, false},
        FileCase{"Utf8", "caf\xC3\xA9 \xE2\x94\x80\n", Encoding::kUtf8, LineEnding::kLf, true, 1, 0,
                 false},
        FileCase{"Utf8WithACharacterTheCodePageLacks", "\xE2\x82\xAC 5\n", Encoding::kUtf8,
                 LineEnding::kLf, true, 1, 3, false},
        FileCase{"Utf8WithAStrayByte", "\xC3\xA9\xC3\xA9 \xFF\n", Encoding::kUtf8, LineEnding::kLf,
                 true, 1, 1, false},
        FileCase{"Cp437", "\x82t\x82 \xC4\xC4\n", Encoding::kCp437, LineEnding::kLf, true, 1, 0,
                 false},
        FileCase{"Binary", std::string("\x00\x01\x02\n\xFF\xC3\xA9", 7), Encoding::kCp437,
                 LineEnding::kLf, false, 2, 0, true}),
    [](const ::testing::TestParamInfo<FileCase>& param_info) { return param_info.param.name; });

// A file read in pieces, as a large one is, is the same text as the file read whole, wherever
// the pieces break it: inside a UTF-8 sequence, between the CR and LF of a line ending, or
// right after the last ending.
DecodedText decode_in_pieces(std::string_view bytes, std::size_t piece) {
  // Two passes over the same pieces: the decoder needs the encoding and the ending before its
  // first byte, and the scan knows them only after the last. With pieces of 2, "a", CR, LF arrives
  // as "a", CR and then LF alone.
  TextScan scan;
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    scan.feed(bytes.substr(at, piece));
  DecodedText text;
  text.format = scan.format();
  text.binary = scan.binary();
  // The callback writes into text by reference, so text must outlive the decoder's last call.
  TextDecoder decoder(text.format, [&](const Line& line) { text.lines.push_back(line); });
  for (std::size_t at = 0; at < bytes.size(); at += piece)
    decoder.feed(bytes.substr(at, piece));
  // Only this tells the decoder that no more bytes follow, so that a last line without an ending
  // or a sequence cut short can be settled. The raw byte count is read after it for that reason.
  decoder.finish();
  text.raw_bytes = decoder.raw_bytes();
  return text;
}

void expect_same_text(const DecodedText& pieces, const DecodedText& whole, const std::string& why) {
  EXPECT_EQ(pieces.format.encoding, whole.format.encoding) << why;
  EXPECT_EQ(pieces.format.ending, whole.format.ending) << why;
  EXPECT_EQ(pieces.format.final_newline, whole.format.final_newline) << why;
  EXPECT_EQ(pieces.binary, whole.binary) << why;
  EXPECT_EQ(pieces.raw_bytes, whole.raw_bytes) << why;
  EXPECT_EQ(pieces.lines, whole.lines) << why;
}

// Runs for each file of the table above, as it shares the fixture.
TEST_P(TextFiles, ReadInPiecesGiveTheSameText) {
  const FileCase& c = GetParam();
  for (std::size_t piece = 1; piece <= 4; ++piece)
    expect_same_text(decode_in_pieces(c.bytes, piece), decode_text(c.bytes),
                     "pieces of " + std::to_string(piece));
}

TEST(TextCodec, RandomFilesReadInPiecesGiveTheSameTextAndWriteBackTheirBytes) {
  // Bytes chosen to meet every break: ASCII, CR, LF, well-formed and cut sequences, stray
  // bytes; some files mostly UTF-8, some mostly not.
  const std::vector<std::string> atoms = {
      "a",        "\n",           "\r",           "\r\n",
      "\xC3\xA9", "\xE2\x94\x80", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "\xC3",     "\xE2\x94",     "\xFF",         "\x82"};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    std::string bytes;
    // Up to 199 atoms, or none for an empty file. Neighbours can join into something new: C3h
    // followed by 82h is a well-formed sequence, and CR followed by LF is a line ending.
    for (std::size_t n = random() % 200; n > 0; --n)
      bytes += atoms[random() % atoms.size()];
    const DecodedText whole = decode_text(bytes);
    for (const std::size_t piece : {1, 2, 3, 7, 64})
      expect_same_text(decode_in_pieces(bytes, piece), whole,
                       "seed " + std::to_string(seed) + ", pieces of " + std::to_string(piece));
    std::string written;
    // Small blocks make the text span many of them, so the writer that hands out pieces is tested
    // across block borders.
    encode_text(TextBuffer(whole.lines, 16), whole.format,
                [&](std::string_view piece) { written += piece; });
    EXPECT_EQ(written, encode_text(whole.lines, whole.format)) << "seed " << seed;
    // Agreement of the two writers is not enough, as both could be wrong alike; the source bytes
    // settle it.
    EXPECT_EQ(written, bytes) << "seed " << seed;
  }
}

TEST(TextCodec, TypedCharactersAreWrittenInTheFilesEncoding) {
  const std::vector<Line> lines = {Line{u'\x82', u'a'}};
  // The expected literal is split because "a" is a hex digit and would otherwise be read as part
  // of the escape before it.
  EXPECT_EQ(encode_text(lines, {Encoding::kUtf8, LineEnding::kLf, true}),
            "\xC3\xA9"
            "a\n");
  // With one line and no final newline, no ending is written at all, although the format says CR
  // LF.
  EXPECT_EQ(encode_text(lines, {Encoding::kCp437, LineEnding::kCrLf, false}),
            "\x82"
            "a");
}

TEST(TextCodec, NamesGoBetweenCodesAndUtf8) {
  EXPECT_EQ(codes_from_utf8("caf\xC3\xA9.txt"), "caf\x82.txt");
  // One question mark for each of the three bytes, not one for the character.
  EXPECT_EQ(codes_from_utf8("\xE2\x82\xAC"), "???");
  EXPECT_EQ(utf8_from_codes("caf\x82"), "caf\xC3\xA9");
}

}  // namespace
}  // namespace pcscreen::apps::edit
