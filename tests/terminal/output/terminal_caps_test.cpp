// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_caps.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace pcscreen::frontend::terminal {
namespace {

// Settles a terminal's abilities from plain values and compares each result with the one expected:
// colour depth, a repeat flag, the graphics view to show, and the views and block symbols that
// command-line names stand for. The two environment functions get TERM, COLORTERM and TMUX as
// arguments, so these tests neither read nor change the process environment. Their rows flow from
// a table through a parameterised test into one comparison, and PrintTo spells out the inputs of a
// row that fails. The graphics tests need no fixture and keep their cases inside the test body.
struct EnvironmentCase {
  // Null stands for an unset variable, which the tables keep apart from one set to an empty
  // string.
  const char* term;
  const char* colorterm;
  ColourDepth expected;
  std::optional<int> described = std::nullopt;  // the `colors` of TERM's description
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. The null checks matter because streaming a null `const char*` is undefined.
void PrintTo(const EnvironmentCase& c, std::ostream* os) {
  *os << "TERM=" << (c.term ? c.term : "(unset)")
      << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)")
      << " colors=" << (c.described ? std::to_string(*c.described) : "(no description)");
}

class ColourDepthFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(ColourDepthFromEnvironment, FollowsTermAndColorterm) {
  const EnvironmentCase& c = GetParam();
  EXPECT_EQ(colour_depth_from_environment(c.term, c.colorterm, c.described), c.expected);
}

// COLORTERM comes first: "truecolor" or "24bit" gives true colour even where the description
// counts 8, while "yes" or an empty value changes nothing. Next comes the count, rounded down to a
// depth that exists: 88 is short of 256, so it gives sixteen, and 0 still gives eight. With
// neither, the name decides: "xterm" gives 256, "vt220" sixteen.
INSTANTIATE_TEST_SUITE_P(
    Table, ColourDepthFromEnvironment,
    testing::Values(EnvironmentCase{"xterm-256color", "truecolor", ColourDepth::kTrueColour},
                    EnvironmentCase{"xterm-256color", "24bit", ColourDepth::kTrueColour},
                    EnvironmentCase{"linux", "truecolor", ColourDepth::kTrueColour},
                    EnvironmentCase{"xterm-256color", nullptr, ColourDepth::k256},
                    EnvironmentCase{"xterm-256color", "yes", ColourDepth::k256},
                    EnvironmentCase{"tmux-256color", "", ColourDepth::k256},
                    EnvironmentCase{"xterm", nullptr, ColourDepth::k256},
                    EnvironmentCase{"screen", nullptr, ColourDepth::k256},
                    EnvironmentCase{"linux", nullptr, ColourDepth::k16},
                    EnvironmentCase{"linux-16color", nullptr, ColourDepth::k16},
                    EnvironmentCase{"vt220", nullptr, ColourDepth::k16},
                    EnvironmentCase{"ansi", nullptr, ColourDepth::k16},
                    EnvironmentCase{"cons25", nullptr, ColourDepth::k16},
                    EnvironmentCase{nullptr, nullptr, ColourDepth::k16},
                    EnvironmentCase{"", nullptr, ColourDepth::k16},
                    // As the terminal's description counts its colours.
                    EnvironmentCase{"xterm", nullptr, ColourDepth::k8, 8},
                    EnvironmentCase{"xterm", "truecolor", ColourDepth::kTrueColour, 8},
                    EnvironmentCase{"xterm-16color", nullptr, ColourDepth::k16, 16},
                    EnvironmentCase{"xterm-88color", nullptr, ColourDepth::k16, 88},
                    EnvironmentCase{"xterm-256color", nullptr, ColourDepth::k256, 256},
                    EnvironmentCase{"xterm-direct", nullptr, ColourDepth::kTrueColour, 1 << 24},
                    EnvironmentCase{"xterm-mono", nullptr, ColourDepth::k8, 0},
                    // The console shows sixteen, though its description says eight.
                    EnvironmentCase{"linux", nullptr, ColourDepth::k16, 8}));

struct RepeatCase {
  const char* term;
  // Empty counts as being outside tmux: the "xterm-kitty" row has "" and still expects true.
  const char* tmux;
  bool expected;
};

void PrintTo(const RepeatCase& c, std::ostream* os) {
  *os << "TERM=" << (c.term ? c.term : "(unset)") << " TMUX=" << (c.tmux ? c.tmux : "(unset)");
}

class RepeatFromEnvironment : public testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatFromEnvironment, IsOffInsideTmuxAndOnConsoles) {
  const RepeatCase& c = GetParam();
  EXPECT_EQ(repeat_any_character_from_environment(c.term, c.tmux), c.expected);
}

// Either variable alone can turn repeating off: a set TMUX does so under "xterm-256color", and a
// tmux or screen TERM does so with TMUX unset. An unset TERM also gives false.
INSTANTIATE_TEST_SUITE_P(
    Table, RepeatFromEnvironment,
    testing::Values(RepeatCase{"xterm-256color", nullptr, true},
                    RepeatCase{"xterm-kitty", "", true}, RepeatCase{"foot", nullptr, true},
                    RepeatCase{"xterm-256color", "/tmp/tmux-0/default,123,0", false},
                    RepeatCase{"tmux-256color", nullptr, false},
                    RepeatCase{"screen-256color", nullptr, false},
                    RepeatCase{"linux", nullptr, false}, RepeatCase{nullptr, nullptr, false}));

// auto prefers kitty, then sixel, then the recovered text; a view named is that view.
TEST(GraphicsViewChoice, AutoPrefersKittyThenSixelThenText) {
  struct Case {
    const char* name;
    GraphicsView asked;
    bool kitty;
    bool sixel;
    GraphicsView shown;
  };
  for (const Case c : {
           Case{"auto, both", GraphicsView::kAuto, true, true, GraphicsView::kKitty},
           Case{"auto, kitty", GraphicsView::kAuto, true, false, GraphicsView::kKitty},
           Case{"auto, sixel", GraphicsView::kAuto, false, true, GraphicsView::kSixel},
           Case{"auto, neither", GraphicsView::kAuto, false, false, GraphicsView::kText},
           Case{"blocks on a kitty terminal", GraphicsView::kBlocks, true, true,
                GraphicsView::kBlocks},
           Case{"text on a sixel terminal", GraphicsView::kText, false, true, GraphicsView::kText},
           Case{"kitty asked for", GraphicsView::kKitty, false, false, GraphicsView::kKitty},
       }) {
    // Fresh caps for each row, so no flag carries over from the row before.
    TerminalCaps caps;
    caps.graphics = c.asked;
    caps.kitty_graphics = c.kitty;
    caps.sixel = c.sixel;
    // The two flags matter only for kAuto. The last row asks for kitty with both flags false and
    // still expects kitty.
    EXPECT_EQ(graphics_view_of(caps), c.shown) << c.name;
  }
}

TEST(GraphicsViewChoice, TheCommandLinesNames) {
  EXPECT_EQ(graphics_view_named("kitty"), GraphicsView::kKitty);
  EXPECT_EQ(graphics_view_named("blocks"), GraphicsView::kBlocks);
  // An unknown name gives nothing rather than a default view, so a caller can tell a mistyped name
  // from a valid one.
  EXPECT_EQ(graphics_view_named("pixels"), std::nullopt);
  EXPECT_EQ(block_symbols_named("halves"), BlockSymbols::kHalves);
  EXPECT_EQ(block_symbols_named("quadrants"), BlockSymbols::kQuadrants);
  EXPECT_EQ(block_symbols_named("sextants"), BlockSymbols::kSextants);
  EXPECT_EQ(block_symbols_named("octants"), std::nullopt);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
