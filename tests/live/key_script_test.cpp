// SPDX-License-Identifier: MIT
#include "live/key_script.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace pcscreen::live {
namespace {

// Takes key scripts through parsing, formatting and recording, and checks that the three agree.
// Text becomes a list of events with line numbers, or a KeyScriptError naming the bad line;
// formatting turns the list back into text that must parse to the same events. The recorder
// collects events through its observer and writes such text itself, and pauses_for cuts long waits
// into pauses that the parser accepts.
struct LineCase {
  const char* text;
  InputEvent event;
};

class KeyScriptLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(KeyScriptLine, ParsesToItsEventAndFormatsBack) {
  const KeyScript script = parse_key_script(GetParam().text);
  ASSERT_EQ(script.size(), 1u);
  EXPECT_EQ(script[0].event, GetParam().event);
  EXPECT_EQ(script[0].line, 1);
  // Compares after a round trip instead of comparing text, since the formatter may spell a line
  // differently from the input.
  EXPECT_EQ(parse_key_script(format_key_script(script)), script);
}

// One blank separates text from its argument and anything after it belongs to the text, so two
// blanks leave one in front. For key, outer blanks and a trailing carriage return are dropped,
// which lets files with CRLF line ends work.
INSTANTIATE_TEST_SUITE_P(
    Events, KeyScriptLine,
    ::testing::Values(LineCase{"key Enter", KeyPress{"Enter"}},
                      LineCase{"  key   Ctrl+Shift+Left  ", KeyPress{"Ctrl+Shift+Left"}},
                      LineCase{"text Hello, world", TextInput{"Hello, world"}},
                      LineCase{"text  two blanks first", TextInput{" two blanks first"}},
                      LineCase{"text a\\tb\\\\c\\n\\xE9", TextInput{"a\tb\\c\n\xE9"}},
                      LineCase{"text # not a comment", TextInput{"# not a comment"}},
                      LineCase{"text", TextInput{""}},
                      LineCase{"scan 2a 1E 9E aa", ScanCodes{{0x2A, 0x1E, 0x9E, 0xAA}}},
                      LineCase{"move 10 5", MouseMove{10, 5, MouseUnit::kCell}},
                      LineCase{"move 320 200 pixel", MouseMove{320, 200, MouseUnit::kPixel}},
                      LineCase{"move 8 16 virtual", MouseMove{8, 16, MouseUnit::kVirtual}},
                      LineCase{"down left", MouseButtonChange{pc::MouseButton::kLeft, true}},
                      LineCase{"up middle", MouseButtonChange{pc::MouseButton::kMiddle, false}},
                      LineCase{"wheel -2", Wheel{-2}}, LineCase{"pause 18", Pause{18}},
                      LineCase{"key Enter\r", KeyPress{"Enter"}}));

TEST(KeyScript, SkipsCommentsAndBlankLinesAndKeepsLineNumbers) {
  const KeyScript script =
      parse_key_script("# a script\n\n  key F2\n\t# indented comment\ntext x\n");
  ASSERT_EQ(script.size(), 2u);
  EXPECT_EQ(script[0].line, 3);
  EXPECT_EQ(script[1].line, 5);
  EXPECT_EQ(script[1].event, InputEvent(TextInput{"x"}));
}

struct BadCase {
  const char* text;
  int line;
  const char* message_part;
};

class KeyScriptBadLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(KeyScriptBadLine, NamesTheLineAndTheProblem) {
  try {
    parse_key_script(GetParam().text);
    FAIL() << "no error for: " << GetParam().text;
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(error.line(), GetParam().line);
    EXPECT_NE(std::string(error.what()).find(GetParam().message_part), std::string::npos)
        << error.what();
    EXPECT_EQ(std::string(error.what()).rfind("line " + std::to_string(GetParam().line), 0), 0u);
  }
}

// The lowest 32-bit integer must get the ordinary range message, so its size may not upset the
// check. In "key Alt X" the blank makes two arguments; a combination is joined with plus signs.
INSTANTIATE_TEST_SUITE_P(
    Errors, KeyScriptBadLine,
    ::testing::Values(
        BadCase{"key Enter\npress Enter", 2, "unknown event 'press'"},
        BadCase{"key", 1, "takes 1 argument"}, BadCase{"key Alt X", 1, "takes 1 argument"},
        BadCase{"\n\nscan 2A 1G", 3, "'1G' is not a hex byte"},
        BadCase{"scan 123", 1, "not a hex byte"}, BadCase{"scan", 1, "one byte"},
        BadCase{"move 1", 1, "takes 2 to 3 arguments"},
        BadCase{"move -1 3", 1, "positions of 0 or more"},
        BadCase{"move 1 3 inch", 1, "unit 'inch'"}, BadCase{"down thumb", 1, "button 'thumb'"},
        BadCase{"wheel 0", 1, "other than 0"}, BadCase{"pause soon", 1, "timer ticks"},
        BadCase{"pause -1", 1, "timer ticks"}, BadCase{"pause 65536", 1, "at most 65535"},
        BadCase{"wheel 1001", 1, "from -1000 to 1000"},
        BadCase{"wheel -2147483648", 1, "from -1000 to 1000"},
        BadCase{"text ab\\", 1, "lone backslash"}, BadCase{"text \\x4", 1, "two hex digits"},
        BadCase{"text \\q", 1, "unknown escape \\q"}));

TEST(KeyScript, EveryByteOfATextRoundTrips) {
  std::string all;
  // The counter is an int because a char could not reach 256 and the loop would never end.
  for (int byte = 0; byte < 256; ++byte)
    all += static_cast<char>(byte);
  for (const std::string& text : {all, std::string(" edge "), std::string("  "), std::string()}) {
    const KeyScript script{{TextInput{text}, 0}};
    const std::string formatted = format_key_script(script);
    // The first newline must also be the last character; a raw newline from the text would split
    // the event over two lines.
    EXPECT_EQ(formatted.find('\n'), formatted.size() - 1) << "one line per event";
    EXPECT_EQ(parse_key_script(formatted), script);
  }
}

TEST(KeyScript, FormatOfAParsedScriptIsAFixedPoint) {
  const char* text =
      "# session\nkey Alt+F\n  text  hi there \nscan e0 4d e0 cd\nmove 3 4 cell\ndown right\n"
      "up right\nwheel 1\npause 0\n";
  const std::string once = format_key_script(parse_key_script(text));
  EXPECT_EQ(format_key_script(parse_key_script(once)), once);
  // Formatting drops the comment and indentation, writes the text's outer blanks as \x20 so that
  // they stay visible, puts hex digits in upper case and leaves out the default unit cell.
  EXPECT_EQ(once,
            "key Alt+F\ntext \\x20hi there\\x20\nscan E0 4D E0 CD\nmove 3 4\ndown right\nup right\n"
            "wheel 1\npause 0\n");
}

TEST(KeyScriptRecorder, KeepsTheEventsAndMergesPausesInARow) {
  KeyScriptRecorder recorder;
  auto observe = recorder.observer();
  observe(KeyPress{"F10"});
  observe(Pause{5});
  observe(TextInput{"ab"});
  // These three add up to 2 + 0 + 3 = 5 ticks in one entry. The earlier pause of 5 stays separate
  // because a text came between.
  observe(Pause{2});
  observe(Pause{0});
  observe(Pause{3});
  observe(KeyPress{"Enter"});
  const KeyScript expected{{KeyPress{"F10"}, 0},
                           {Pause{5}, 0},
                           {TextInput{"ab"}, 0},
                           {Pause{5}, 0},
                           {KeyPress{"Enter"}, 0}};
  EXPECT_EQ(recorder.script(), expected);
  const std::string text = recorder.text();
  EXPECT_EQ(text.rfind("# ", 0), 0u) << "a comment line first";
  EXPECT_EQ(parse_key_script(text), expected);
}

// However long the wait, the recording holds pauses a script can read back, and they add up to
// the wait.
TEST(KeyScriptRecorder, SplitsAWaitLongerThanOnePauseHolds) {
  KeyScriptRecorder recorder;
  auto observe = recorder.observer();
  observe(Pause{Pause::kMaxTicks - 10});
  observe(Pause{3 * Pause::kMaxTicks});
  observe(KeyPress{"Esc"});
  const KeyScript recorded = parse_key_script(recorder.text());
  // The two waits total 4 * kMaxTicks - 10, which needs four pauses; the key makes the fifth
  // event.
  ASSERT_EQ(recorded.size(), 5u);
  std::uint64_t total = 0;
  // Stops before the last event, the key. std::get throws if one of the others is not a pause, so
  // the kinds are checked as well.
  for (std::size_t i = 0; i + 1 < recorded.size(); ++i) {
    const auto& pause = std::get<Pause>(recorded[i].event);
    EXPECT_LE(pause.ticks, Pause::kMaxTicks);
    total += pause.ticks;
  }
  EXPECT_EQ(total, 4ull * Pause::kMaxTicks - 10);
  EXPECT_EQ(recorded.back().event, InputEvent{KeyPress{"Esc"}});
}

// A wait is recorded in as few pauses as hold it, each one a script can read back.
TEST(PausesFor, AWaitBecomesAsFewPausesAsHoldIt) {
  constexpr unsigned kMax = Pause::kMaxTicks;
  const struct {
    // The count is 64 bits wide and the sums below use ull, so that multiples of the maximum are
    // not worked out in a narrower type.
    std::uint64_t ticks;
    std::vector<Pause> pauses;
  } cases[] = {
      {0, {}},
      {1, {Pause{1}}},
      {kMax, {Pause{kMax}}},
      {kMax + 1ull, {Pause{kMax}, Pause{1}}},
      {3ull * kMax + 7, {Pause{kMax}, Pause{kMax}, Pause{kMax}, Pause{7}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pauses_for(c.ticks), c.pauses) << c.ticks;
  // A wait beyond what an unsigned count holds is not cut short.
  std::uint64_t total = 0;
  // 2^33 is a multiple of 2^32, so cutting it to 32 bits would leave 0: no pauses and a total of
  // 0.
  for (const Pause& pause : pauses_for(1ull << 33))
    total += pause.ticks;
  EXPECT_EQ(total, 1ull << 33);
}

}  // namespace
}  // namespace pcscreen::live
