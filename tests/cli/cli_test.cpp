// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.hpp"
#include "frontend/cli/cli_app.hpp"
#include "frontend/render/output/png_io.hpp"

namespace pcscreen::frontend {
namespace {

using test::CliRun;
using test::run;

// Runs the command line in-process through run() and checks the exit status, standard output and
// standard error it gives back. The environment goes in as a CliEnvironment value, so a test
// chooses for itself whether there is a terminal and which colour settings hold. Tests that write
// pictures build on a fixture that gives them a temporary directory, then read the PNG back to
// check its size and dots. Line counts are counts of newlines, so a last line without one is not
// counted.
int line_count(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

bool contains(const std::string& text, const std::string& fragment) {
  return text.find(fragment) != std::string::npos;
}

class CliFiles : public testing::Test {
 protected:
  void SetUp() override {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    directory_ = std::filesystem::temp_directory_path() /
                 (std::string("pcscreen_cli_") + info->name() + "_" + std::to_string(getpid()));
    // A parameterised test's name holds a slash, as in "ScalesAndStretchesForPeople/0", so the
    // path can be two new levels deep. create_directories makes both, where create_directory would
    // fail for want of the parent.
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }
  // Only joins the names and creates nothing, so a test can also ask for a path whose parent does
  // not exist.
  std::string path(const char* name) const { return (directory_ / name).string(); }

  std::filesystem::path directory_;
};

TEST(CliHelp, ListsTheCommands) {
  for (const char* flag : {"--help", "-h"}) {
    const CliRun r = run({flag});
    EXPECT_EQ(r.status, 0) << flag;
    EXPECT_TRUE(contains(r.out, "Usage: pcscreen")) << r.out;
    EXPECT_TRUE(contains(r.out, "demo")) << r.out;
    EXPECT_TRUE(contains(r.out, "testcard")) << r.out;
    EXPECT_EQ(r.err, "");
  }
}

TEST(CliHelp, DemoHelpListsItsOptions) {
  const CliRun r = run({"demo", "--help"});
  EXPECT_EQ(r.status, 0);
  for (const char* option : {"--adapter", "--rows", "--options", "--keep", "--png", "--no-png",
                             "--text", "--ansi", "--scale", "--aspect", "--no-cursor"}) {
    EXPECT_TRUE(contains(r.out, option)) << option;
  }
  EXPECT_TRUE(contains(r.out, "Exit status")) << r.out;
  EXPECT_EQ(r.err, "");
}

// A positional's placeholder is shown once: "FILE", never "FILE FILE".
TEST(CliHelp, NamesEachPositionalOnce) {
  const CliRun r = run({"edit", "--help"});
  EXPECT_EQ(r.status, 0);
  // The pattern ties the placeholder to the start of an indented line with its description after
  // it, so a mention of FILE in the usage line alone does not pass.
  EXPECT_TRUE(std::regex_search(r.out, std::regex("\\n  FILE  +the file to edit"))) << r.out;
  EXPECT_FALSE(contains(r.out, "FILE FILE")) << r.out;
}

TEST(CliVersion, PrintsTheVersionAndSucceeds) {
  const CliRun r = run({"--version"});
  EXPECT_EQ(r.status, 0) << r.err;
  // regex_match must cover the whole output, so a second line or any extra word fails. The number
  // is checked by its form only and can change freely.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("pcscreen [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
  EXPECT_EQ(r.err, "");
}

// An option that is not a command is an unknown option, not an unknown command.
TEST(CliUsage, NamesAnUnknownCommandOnlyForAWord) {
  for (const char* option : {"--bogus", "-q"}) {
    const CliRun r = run({option});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(contains(r.err, "unknown command")) << r.err;
    EXPECT_TRUE(contains(r.err, option)) << r.err;
  }
}

// The arguments leave out the program name, which run() puts in front; an empty list is therefore
// a bare `pcscreen`.
struct UsageCase {
  std::vector<std::string> args;
  const char* named;  // what the message must name
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// UsageCase. A failing case is then shown as the command line to type.
void PrintTo(const UsageCase& c, std::ostream* os) {
  *os << "pcscreen";
  for (const std::string& arg : c.args)
    *os << " " << arg;
}

class CliUsageError : public testing::TestWithParam<UsageCase> {};

TEST_P(CliUsageError, GetsOneLineNamingTheProblemAndStatus2) {
  const UsageCase c = GetParam();
  const CliRun r = run(c.args);
  EXPECT_EQ(r.status, 2);
  // One newline means both that the message is a single line and that the line is ended.
  EXPECT_EQ(line_count(r.err), 1) << r.err;
  EXPECT_TRUE(contains(r.err, c.named)) << r.err;
  EXPECT_TRUE(r.err.starts_with("pcscreen")) << r.err;
  EXPECT_EQ(r.out, "");
}

// Rows are judged against the adapter: 50 is refused here for the mda, yet
// TheOtherAdaptersAndRowsRun gets 50 rows when no adapter is named. In "GX" the message has to
// name the X, the letter at fault, and not the G before it. An unknown command is reported as such
// even when options follow it.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CliUsageError,
    testing::Values(
        UsageCase{{}, "a command is required"}, UsageCase{{"--bogus"}, "--bogus"},
        UsageCase{{"frob"}, "unknown command 'frob'"},
        UsageCase{{"frob", "--adapter", "mda"}, "unknown command 'frob'"},
        UsageCase{{"demo", "--bogus"}, "--bogus"}, UsageCase{{"demo", "stray"}, "stray"},
        UsageCase{{"demo", "--adapter", "sega"}, "sega"},
        UsageCase{{"demo", "--adapter"}, "--adapter"}, UsageCase{{"demo", "--rows", "30"}, "30"},
        UsageCase{{"demo", "--rows", "many"}, "many"},
        UsageCase{{"demo", "--adapter", "mda", "--rows", "50"}, "the mda shows 25 rows only"},
        UsageCase{{"demo", "--adapter", "ega", "--rows", "28"}, "25 or 43 rows"},
        UsageCase{{"demo", "--options", "GX"}, "'X'"},
        UsageCase{{"demo", "--scale", "0"}, "--scale"},
        UsageCase{{"demo", "--scale", "two"}, "--scale"},
        UsageCase{{"demo", "--text", "--ansi"}, "--text"},
        UsageCase{{"demo", "--png", "a.png", "--no-png"}, "--png"},
        UsageCase{{"testcard", "--graphics", "--adapter", "ega"}, "mode 12h"},
        UsageCase{{"edit", "--graphics", "pixels"}, "--graphics"},
        UsageCase{{"run", "--blocks", "octants"}, "--blocks"}));

TEST(CliDemo, PrintsThePlainScreenWhenNotATerminal) {
  const CliRun r = run({"demo", "--no-png"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(line_count(r.out), 25);
  EXPECT_TRUE(r.out.starts_with(" File  Edit  Search")) << r.out;
  EXPECT_TRUE(contains(r.out, "╔═")) << r.out;
  EXPECT_FALSE(contains(r.out, "\x1b[")) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST(CliDemo, PrintsAnsiColoursOnATerminal) {
  CliEnvironment terminal;
  terminal.stdout_is_terminal = true;
  const CliRun r = run({"demo", "--no-png"}, terminal);
  EXPECT_EQ(r.status, 0) << r.err;
  // Each change of colour starts with a reset (0) and then gives foreground and background: black
  // on white for the space, red for the F, black again for "ile". Cells of the same colours share
  // one sequence, so "ile" has no codes inside it.
  EXPECT_TRUE(r.out.starts_with("\x1b[0;30;47m \x1b[0;31;47mF\x1b[0;30;47mile"))
      << r.out.substr(0, 40);
  // "38;2;" begins a 24-bit foreground colour, which must not be used unless colorterm asks for
  // it.
  EXPECT_FALSE(contains(r.out, "38;2;"));
}

TEST(CliDemo, UsesTrueColourWhenColortermSaysSo) {
  CliEnvironment terminal;
  terminal.stdout_is_terminal = true;
  terminal.colorterm = "truecolor";
  const CliRun r = run({"demo", "--no-png"}, terminal);
  // The same first two cells as in the sixteen-colour test, now as RGB values: the background
  // 170;170;170 is AAh in each part, the grey that the PNG test finds at dot 0,0.
  EXPECT_TRUE(r.out.starts_with(
      "\x1b[0;38;2;0;0;0;48;2;170;170;170m \x1b[0;38;2;170;0;0;48;2;170;170;170mF"))
      << r.out.substr(0, 50);
}

TEST(CliDemo, NoColorLeavesTheColoursOut) {
  CliEnvironment terminal;
  terminal.stdout_is_terminal = true;
  terminal.colorterm = "truecolor";
  // Set together with truecolor and, in the first round, with --ansi, to show that no_color wins
  // over both. The screen must still come out whole, at 25 lines.
  terminal.no_color = "1";
  for (const char* output : {"--ansi", "--text"}) {
    const CliRun r = run({"demo", "--no-png", output}, terminal);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(contains(r.out, "\x1b[")) << output;
    EXPECT_EQ(line_count(r.out), 25) << output;
  }
}

TEST(CliDemo, AnsiAndTextOverrideTheTerminalCheck) {
  // A default environment stands for output that is not a terminal, so the escapes found here can
  // only come from --ansi. The second half turns it round: a terminal, with --text holding the
  // escapes back.
  CliEnvironment pipe;
  EXPECT_TRUE(contains(run({"demo", "--no-png", "--ansi"}, pipe).out, "\x1b[0;"));
  CliEnvironment terminal;
  terminal.stdout_is_terminal = true;
  EXPECT_FALSE(contains(run({"demo", "--no-png", "--text"}, terminal).out, "\x1b["));
}

TEST(CliDemo, TheOtherAdaptersAndRowsRun) {
  const CliRun mda = run({"demo", "--no-png", "--adapter", "mda"});
  EXPECT_EQ(mda.status, 0) << mda.err;
  EXPECT_TRUE(contains(mda.out, "MDA 80x25")) << mda.out;
  const CliRun tall = run({"demo", "--no-png", "--rows", "50", "--keep"});
  EXPECT_EQ(tall.status, 0) << tall.err;
  EXPECT_EQ(line_count(tall.out), 50);
}

TEST_F(CliFiles, WritesThePngAndSaysSo) {
  const std::string png = path("screen.png");
  const CliRun r = run({"demo", "--png", png});
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole of standard error is compared, so an extra note would fail too. The size is that of
  // 80 x 25 cells of 9 x 16 dots: 80 * 9 = 720 and 25 * 16 = 400.
  EXPECT_EQ(r.err, "pcscreen demo: wrote " + png + " (720x400)\n");
  const RgbImage image = read_png(png);
  EXPECT_EQ(image.width(), 720);
  EXPECT_EQ(image.height(), 400);
  EXPECT_EQ(image.at(0, 0), (Rgb{0xAA, 0xAA, 0xAA})) << "the menu bar";
}

struct SizeCase {
  std::vector<std::string> args;
  int width;
  int height;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
  *os << "demo";
  for (const std::string& arg : c.args)
    *os << " " << arg;
}

// Takes WithParamInterface instead of TestWithParam, because CliFiles already derives from
// testing::Test and TestWithParam would bring in a second copy of that base.
class CliPngSize : public CliFiles, public testing::WithParamInterface<SizeCase> {};

TEST_P(CliPngSize, ScalesAndStretchesForPeople) {
  const SizeCase c = GetParam();
  std::vector<std::string> args = {"demo", "--png", path("sized.png")};
  args.insert(args.end(), c.args.begin(), c.args.end());
  const CliRun r = run(args);
  // An assertion that stops the test, since after a failed run there may be no picture for
  // read_png to read.
  ASSERT_EQ(r.status, 0) << r.err;
  const RgbImage image = read_png(path("sized.png"));
  EXPECT_EQ(image.width(), c.width);
  EXPECT_EQ(image.height(), c.height);
}

// --scale multiplies both sides: 720 x 400 becomes 1440 x 800. --aspect keeps the width and makes
// the height three quarters of it: 720 * 3 / 4 = 540, and after scaling by two 1440 * 3 / 4 =
// 1080. The mda's 350 lines are 25 rows of 14.
INSTANTIATE_TEST_SUITE_P(Options, CliPngSize,
                         testing::Values(SizeCase{{}, 720, 400},
                                         SizeCase{{"--scale", "2"}, 1440, 800},
                                         SizeCase{{"--aspect"}, 720, 540},
                                         SizeCase{{"--scale", "2", "--aspect"}, 1440, 1080},
                                         SizeCase{{"--adapter", "cga", "--aspect"}, 640, 480},
                                         SizeCase{{"--adapter", "mda"}, 720, 350}));

TEST_F(CliFiles, NoCursorChangesOnlyTheCursorCell) {
  ASSERT_EQ(run({"demo", "--png", path("with.png")}).status, 0);
  ASSERT_EQ(run({"demo", "--png", path("without.png"), "--no-cursor"}).status, 0);
  const RgbImage with = read_png(path("with.png"));
  const RgbImage without = read_png(path("without.png"));
  int differing = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      // Equal dots are passed over; one that differs must lie in the cursor's cell, which at 9 x
      // 16 dots a cell covers x 540 to 548 and y 80 to 95.
      if (with.at(x, y) == without.at(x, y)) continue;
      ++differing;
      // The demo leaves the cursor at column 60 of row 5.
      EXPECT_TRUE(x >= 60 * 9 && x < 61 * 9 && y >= 5 * 16 && y < 6 * 16) << x << "," << y;
    }
  }
  // Without this, two identical pictures would pass, as the check inside the loop would not run
  // once.
  EXPECT_GT(differing, 0);
}

TEST_F(CliFiles, AnUnwritablePngFailsWithStatus1) {
  // The fixture creates only its own directory, so "missing/dir" is not there and the file cannot
  // be opened. The command line itself is valid, which is why the status is 1 and not the 2 of a
  // usage error.
  const CliRun r = run({"demo", "--png", path("missing/dir/x.png")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(line_count(r.err), 1) << r.err;
  EXPECT_TRUE(r.err.starts_with("pcscreen demo: cannot write")) << r.err;
}

TEST(CliTestCard, PrintsTheCardOfTheAdapter) {
  const CliRun r = run({"testcard", "--no-png", "--adapter", "ega"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(r.out.starts_with("  pcscreen test card: ega, 80 x 25")) << r.out;
}

// The graphics card's text is read back from its dots: its panel is drawn in the dots of the
// shade character, on a grid of 16-line cells.
TEST(CliTestCard, TheGraphicsCardPrintsTheTextReadBackFromItsDots) {
  const CliRun r = run({"testcard", "--no-png", "--graphics", "--text"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "▒▒▒▒")) << r.out;
  EXPECT_FALSE(contains(r.err, "graphics")) << r.err;
}

}  // namespace
}  // namespace pcscreen::frontend
