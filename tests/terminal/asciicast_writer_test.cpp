// SPDX-License-Identifier: MIT
#include "frontend/terminal/asciicast_writer.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;

// One row pairs raw terminal bytes with the exact JSON text expected, enclosing quotes included.
struct JsonCase {
  std::string bytes;
  std::string json;
};

class JsonString : public ::testing::TestWithParam<JsonCase> {};

TEST_P(JsonString, EscapesWhatJsonMustAndKeepsUtf8) {
  EXPECT_EQ(AsciicastWriter::json_string(GetParam().bytes), GetParam().json);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JsonString,
    ::testing::Values(JsonCase{"plain", "\"plain\""}, JsonCase{"\x1b[?1049h", "\"\\u001b[?1049h\""},
                      JsonCase{"a\"b\\c", "\"a\\\"b\\\\c\""},
                      JsonCase{"\a\r\n\x7f", "\"\\u0007\\u000d\\u000a\\u007f\""},
                      JsonCase{"\xe2\x95\x94\xe2\x96\x88", "\"\xe2\x95\x94\xe2\x96\x88\""},
                      // A lone continuation byte, a cut-off sequence, an overlong form.
                      JsonCase{"a\x80z", "\"a\\ufffdz\""},
                      JsonCase{"\xe2\x95", "\"\\ufffd\\ufffd\""},
                      JsonCase{"\xc0\xaf", "\"\\ufffd\\ufffd\""}));

TEST(AsciicastWriter, WritesTheHeaderThenOneEventPerLineWithTimesFromTheStart) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / "pcscreen_asciicast_test.cast";
  // A fixed start makes the event times exact: start + 1500ms must be written as 1.500000.
  const live::Clock::time_point start{};
  {
    // The writer lives in an inner scope so that it is destroyed, and its file finished, before
    // the file is read back.
    AsciicastWriter writer(path, 80, 25, "xterm-256color", start);
    ASSERT_TRUE(writer.good());
    writer.output("hi", start + 1500ms);
    writer.output("", start + 1600ms);  // nothing sent: no event
    writer.resize(100, 30, start + 2s);
  }
  std::ifstream in(path);
  std::string header;
  std::string first;
  std::string second;
  std::string rest;
  std::getline(in, header);
  std::getline(in, first);
  std::getline(in, second);
  // A further line here would mean that the empty output had been recorded after all.
  EXPECT_FALSE(std::getline(in, rest));
  // Searching backwards from position 0 can match only at the start, so this is a prefix check
  // that leaves the timestamp's value open.
  EXPECT_EQ(header.rfind("{\"version\": 2, \"width\": 80, \"height\": 25, \"timestamp\": ", 0), 0u);
  EXPECT_NE(header.find("\"env\": {\"TERM\": \"xterm-256color\"}}"), std::string::npos);
  EXPECT_EQ(first, "[1.500000, \"o\", \"hi\"]");
  EXPECT_EQ(second, "[2.000000, \"r\", \"100x30\"]");
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
