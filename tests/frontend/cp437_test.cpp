// SPDX-License-Identifier: MIT
#include "frontend/render/cp437.hpp"

#include <gtest/gtest.h>

#include <set>

namespace pcscreen::frontend {
namespace {

// Checks the conversions between code page 437 and Unicode in both directions, for single codes
// and for UTF-8 strings. Sample codes run through a parameterised test, while the plain tests walk
// the whole page or feed in chosen strings. The round trip rests on the uniqueness checked before
// it: two codes that shared a character could not both come back.
struct CodeCase {
  std::uint8_t code;
  char32_t unicode;
};

// gtest finds this by argument-dependent lookup and prints the case with it instead of dumping its
// bytes. int{} matters: a std::uint8_t would stream as a character.
void PrintTo(const CodeCase& c, std::ostream* os) {
  *os << "code " << int{c.code};
}

class Cp437Code : public testing::TestWithParam<CodeCase> {};

TEST_P(Cp437Code, MapsToTheCharacterThePcShows) {
  EXPECT_EQ(cp437_to_unicode(GetParam().code), GetParam().unicode);
}

INSTANTIATE_TEST_SUITE_P(
    Samples, Cp437Code,
    testing::Values(CodeCase{0x00, U' '}, CodeCase{0x01, U'\u263A'}, CodeCase{0x03, U'\u2665'},
                    CodeCase{0x10, U'\u25BA'}, CodeCase{0x1F, U'\u25BC'}, CodeCase{0x20, U' '},
                    CodeCase{0x41, U'A'}, CodeCase{0x7E, U'~'}, CodeCase{0x7F, U'\u2302'},
                    CodeCase{0x80, U'\u00C7'}, CodeCase{0x9B, U'\u00A2'}, CodeCase{0xB0, U'\u2591'},
                    CodeCase{0xB3, U'\u2502'}, CodeCase{0xBA, U'\u2551'}, CodeCase{0xBB, U'\u2557'},
                    CodeCase{0xC4, U'\u2500'}, CodeCase{0xC8, U'\u255A'}, CodeCase{0xC9, U'\u2554'},
                    CodeCase{0xCD, U'\u2550'}, CodeCase{0xD9, U'\u2518'}, CodeCase{0xDA, U'\u250C'},
                    CodeCase{0xDB, U'\u2588'}, CodeCase{0xE1, U'\u00DF'}, CodeCase{0xE3, U'\u03C0'},
                    CodeCase{0xF8, U'\u00B0'}, CodeCase{0xFE, U'\u25A0'},
                    CodeCase{0xFF, U'\u00A0'}));

TEST(Cp437, EveryCodeButTheBlankOnesHasItsOwnCharacter) {
  std::set<char32_t> seen;
  // FFh stays in the check, since its no-break space U+00A0 is not the space U+0020.
  for (int code = 1; code < 256; ++code) {
    if (code == 0x20) continue;  // the space, which 00h also shows
    // insert().second is false when the set already holds the character, so a failure names the
    // later of the two clashing codes.
    EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<std::uint8_t>(code))).second)
        << "code " << code << " repeats a character";
  }
}

TEST(Utf8, EncodesOneToFourBytes) {
  std::string out;
  append_utf8(out, U'A');
  append_utf8(out, U'\u00E9');
  append_utf8(out, U'\u2554');
  append_utf8(out, U'\U0001F600');
  EXPECT_EQ(out, "A\xC3\xA9\xE2\x95\x94\xF0\x9F\x98\x80");
}

TEST(Cp437, ConvertsARunOfCodesToUtf8) {
  EXPECT_EQ(cp437_to_utf8("\xC9\xCD\xBB Hi\x01"), "╔═╗ Hi☺");
}

}  // namespace
}  // namespace pcscreen::frontend

namespace pcscreen::frontend {
namespace {

TEST(Cp437FromUtf8, GivesTheCodesOfBoxAndSymbolCharacters) {
  // The space after \xBB also ends the escape: a hex escape takes every hex digit that follows,
  // and the letter a is one.
  EXPECT_EQ(cp437_from_utf8("╔═╗ a•ß"), "\xC9\xCD\xBB a\x07\xE1");
}

TEST(Cp437FromUtf8, RoundTripsEveryCodeButTheBlankOnes) {
  // Code 20h takes part here, so a space must come back as 20h and not as 00h, which shows the
  // same blank.
  for (int code = 1; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(cp437_from_utf8(cp437_to_utf8(one)), one) << "code " << code;
  }
}

TEST(Cp437FromUtf8, MarksWhatTheCodePageLacksAndBrokenSequences) {
  EXPECT_EQ(cp437_from_utf8("€x"), "?x");
  // The first two bytes of a three-byte character: the cut-off sequence gives one mark, not one
  // for each byte.
  EXPECT_EQ(cp437_from_utf8("\xE2\x95"), "?");
  EXPECT_EQ(cp437_from_utf8("\xFFy"), "?y");
  // A four-byte character is one mark, not a three-byte one and a stray continuation.
  EXPECT_EQ(cp437_from_utf8("\U0001F600x"), "?x");
  EXPECT_EQ(cp437_from_utf8("a\xF0\x9F\x98"), "a?");
}

}  // namespace
}  // namespace pcscreen::frontend
