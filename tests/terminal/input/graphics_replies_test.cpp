// SPDX-License-Identifier: MIT
// The replies a terminal gives about its graphics: the kitty graphics query's, and XTWINOPS'
// sizes in pixels. They are taken in, never typed; what is not one is typed as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser_events.hpp"

namespace pcscreen::frontend::terminal::test {
namespace {

struct ReplyCase {
  const char* name;
  std::vector<std::string> reads;  // the bytes as they arrive, read by read
  Events typed;
  bool kitty_graphics;
  int cell_width, cell_height, area_width, area_height;
};

TEST(GraphicsReplies, AreTakenInAndNeverTyped) {
  const std::vector<ReplyCase> cases = {
      {"a kitty terminal's replies, then DA1",
       {"\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[4;600;800t\x1b[?62;22c"},
       {},
       true,
       10,
       20,
       800,
       600},
      {"cells of 8 x 16, no kitty graphics", {"\x1b[6;16;8t\x1b[?62;4c"}, {}, false, 8, 16, 0, 0},
      {"the kitty query refused",
       {"\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\x"},
       {T("x")},
       false,
       0,
       0,
       0,
       0},
      {"another image's reply is not the query's", {"\x1b_Gi=7;OK\x1b\\"}, {}, false, 0, 0, 0, 0},
      {"a reply split across reads",
       {"a\x1b_Gi=3", "1;O", "K\x1b", "\\b"},
       {T("a"), T("b")},
       true,
       0,
       0,
       0,
       0},
      {"the text area alone", {"\x1b[4;480;640t"}, {}, false, 0, 0, 640, 480},
      {"Alt with '_' at the input's end is the key", {"\x1b_"}, {K("Alt+_")}, false, 0, 0, 0, 0},
  };
  for (const ReplyCase& c : cases) {
    TerminalInputParser parser;
    Events out;
    for (const std::string& read : c.reads)
      parser.feed(read, live::Clock::time_point{}, out);
    if (parser.pending_deadline()) parser.flush_pending(out);
    EXPECT_EQ(describe(out), describe(c.typed)) << c.name;
    const TerminalFeatures& f = parser.features();
    EXPECT_EQ(f.kitty_graphics, c.kitty_graphics) << c.name;
    EXPECT_EQ(f.cell_width, c.cell_width) << c.name;
    EXPECT_EQ(f.cell_height, c.cell_height) << c.name;
    EXPECT_EQ(f.area_width, c.area_width) << c.name;
    EXPECT_EQ(f.area_height, c.area_height) << c.name;
  }
}

// Alt with '_' begins what looks like a reply; the next ESC that is not the reply's end shows
// it was none, so the key and what follows come at once, with nothing left to wait for.
TEST(GraphicsReplies, AltUnderscoreBeforeASequenceIsTypedAtOnce) {
  TerminalInputParser parser;
  Events out;
  parser.feed("\x1b_\x1b[Ax", live::Clock::time_point{}, out);
  EXPECT_EQ(describe(out), describe({K("Alt+_"), K("Up"), T("x")}));
  EXPECT_FALSE(parser.pending_deadline().has_value());
}

}  // namespace
}  // namespace pcscreen::frontend::terminal::test
