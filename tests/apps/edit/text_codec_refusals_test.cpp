// SPDX-License-Identifier: MIT
// What the editor takes for UTF-8 and what it refuses, one class of sequence a row: a file
// whose only bytes from 80h up are one sequence is read as UTF-8 when the sequence is well
// formed (whether or not the code page has its character) and as code page 437 when it is not.
#include <gtest/gtest.h>

#include <string>

#include "apps/edit/document/text_codec.hpp"

namespace pcscreen::apps::edit {
namespace {

struct SequenceCase {
  const char* name;
  std::string bytes;
  bool well_formed;
};

void PrintTo(const SequenceCase& c, std::ostream* os) {
  *os << c.name;
}

class Utf8Sequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(Utf8Sequence, DecidesTheEncoding) {
  const SequenceCase& c = GetParam();
  for (const std::string& file : {c.bytes, "ab " + c.bytes + " cd\n"}) {
    const DecodedText decoded = decode_text(file);
    EXPECT_EQ(decoded.format.encoding, c.well_formed ? Encoding::kUtf8 : Encoding::kCp437);
    // Either way the bytes come back as they were.
    EXPECT_EQ(encode_text(decoded.lines, decoded.format), file);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Classes, Utf8Sequence,
    ::testing::Values(SequenceCase{"SmallestOfTwoBytes", "\xC2\x80", true},
                      SequenceCase{"LargestOfTwoBytes", "\xDF\xBF", true},
                      SequenceCase{"SmallestOfThreeBytes", "\xE0\xA0\x80", true},
                      SequenceCase{"LastBeforeTheSurrogates", "\xED\x9F\xBF", true},
                      SequenceCase{"FirstAfterTheSurrogates", "\xEE\x80\x80", true},
                      SequenceCase{"LargestOfThreeBytes", "\xEF\xBF\xBF", true},
                      SequenceCase{"SmallestOfFourBytes", "\xF0\x90\x80\x80", true},
                      SequenceCase{"LargestCodePoint", "\xF4\x8F\xBF\xBF", true},
                      SequenceCase{"ACharacterOfTheCodePage", "\xE2\x94\x80", true},
                      SequenceCase{"OverlongTwoBytesC0", "\xC0\x80", false},
                      SequenceCase{"OverlongTwoBytesC1", "\xC1\xBF", false},
                      SequenceCase{"OverlongThreeBytes", "\xE0\x9F\xBF", false},
                      SequenceCase{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false},
                      SequenceCase{"FirstSurrogate", "\xED\xA0\x80", false},
                      SequenceCase{"LastSurrogate", "\xED\xBF\xBF", false},
                      SequenceCase{"PastTheLargestCodePoint", "\xF4\x90\x80\x80", false},
                      SequenceCase{"LeadF5", "\xF5\x80\x80\x80", false},
                      SequenceCase{"LeadF8", "\xF8\x88\x80\x80\x80", false},
                      SequenceCase{"ByteFF", "\xFF", false},
                      SequenceCase{"LoneContinuation80", "\x80", false},
                      SequenceCase{"LoneContinuationBF", "\xBF", false},
                      SequenceCase{"CutAfterTheLead", "\xC3", false},
                      SequenceCase{"CutAfterTwoOfThree", "\xE2\x94", false},
                      SequenceCase{"CutAfterThreeOfFour", "\xF0\x9F\x98", false},
                      SequenceCase{"SecondNotAContinuation", "\xC3\x28", false},
                      SequenceCase{"ThirdNotAContinuation", "\xE2\x82\xC0", false},
                      SequenceCase{"FourthNotAContinuation", "\xF0\x9F\x98\x28", false}),
    [](const ::testing::TestParamInfo<SequenceCase>& param) {
      return std::string(param.param.name);
    });

// Inside a UTF-8 file, a refused sequence's bytes are kept one by one and a well-formed one
// the code page lacks as a whole: both show as their own bytes, and none is lost.
TEST(Utf8Sequence, TheCodePageShowsWhatItHasAndKeepsTheRest) {
  const std::string good = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // enough to be UTF-8
  EXPECT_EQ(codes_from_utf8("\xC3\xA9"), "\x82");
  EXPECT_EQ(codes_from_utf8("\xE2\x94\x80"), "\xC4");
  EXPECT_EQ(codes_from_utf8("\xE2\x82\xAC"), "???");  // well formed, not in the code page
  EXPECT_EQ(codes_from_utf8("\xE2\x28\xA1"), "?(?");  // the refused lead alone
  EXPECT_EQ(codes_from_utf8("\xED\xA0\x80x"), "???x");
  EXPECT_EQ(codes_from_utf8("a\x7F\x01z"), "a\x7F\x01z") << "every byte below 80h is itself";
  const DecodedText decoded = decode_text(good + "\xED\xA0\x80\n");
  ASSERT_EQ(decoded.format.encoding, Encoding::kUtf8);
  EXPECT_EQ(decoded.raw_bytes, 3u);
  EXPECT_EQ(decoded.lines.at(0).size(), 7u);
}

}  // namespace
}  // namespace pcscreen::apps::edit
