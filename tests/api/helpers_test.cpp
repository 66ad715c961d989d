// SPDX-License-Identifier: MIT
// The helpers every port writes, in C++: the RAII types, key codes and names, frames, padded
// text and the safe attribute set, with the scenarios of a ported address book.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "pcscreen/pcscreen.hpp"

namespace {

using pcscreen::ErrorCode;
using pcscreen::FarBlock;
using pcscreen::FrameStyle;
using pcscreen::KeyCode;
using pcscreen::Popup;
using pcscreen::SavedRegion;
using pcscreen::Session;

// kText paints the screen underneath and kDialog what is laid over it.
constexpr std::uint16_t kText = PCSCREEN_ATTRIBUTE(0, 7);
constexpr std::uint16_t kDialog = PCSCREEN_ATTRIBUTE(1, 15);

// A failed init is recorded with EXPECT because ASSERT returns without a value and can't be used
// in a function that returns a Session; the test then carries on with that session.
Session started(const pcscreen::Profile& profile = {}) {
  Session session(profile);
  EXPECT_EQ(session.init(""), 0);
  return session;
}

// Block counts are compared with one taken after init, so blocks the session already holds don't
// matter. Inside the scope two blocks are added; one is freed at its end and the released one at
// the last far_free.
TEST(FarBlockTest, FreesOnceWhenItGoesAndNotAfterARelease) {
  Session session = started();
  const std::size_t before = session.host_report().live_blocks;
  pcscreen::FarPtr kept;
  {
    FarBlock block(session, 100);
    EXPECT_TRUE(block);
    EXPECT_EQ(session.host_report().live_blocks, before + 1);
    // The move hands over ownership and leaves the source empty, so only the new owner frees the
    // block when both go out of scope.
    FarBlock moved = std::move(block);
    EXPECT_FALSE(block);
    FarBlock released(session, 10);
    // After release the caller owns the block, and it outlives the scope through kept.
    kept = released.release();
  }
  EXPECT_EQ(session.host_report().live_blocks, before + 1);  // the released one
  session.far_free(kept);
  EXPECT_EQ(session.host_report().live_blocks, before);
  // check_host throws when a misuse was recorded, so a second free of the moved block would show
  // up here.
  EXPECT_NO_THROW(session.check_host());
}

TEST(SavedRegionTest, PutsTheCellsBackOnceAndNeverFreesTheBlockAgain) {
  Session session = started();
  ASSERT_EQ(session.write_text(0, 0, "under", kText), 0);
  const std::size_t before = session.host_report().live_blocks;
  {
    // The arguments are column, row, width and height: the first ten cells of the top row.
    SavedRegion region(session, 0, 0, 10, 1);
    EXPECT_TRUE(region.saved());
    ASSERT_EQ(session.write_text(0, 0, "over!", kText), 0);
    EXPECT_EQ(region.restore(), 0);
    EXPECT_EQ(session.read_text(0, 0, 5), "under");
    // Written after the restore as a probe: if the destructor put the cells back a second time,
    // "under" would replace this text.
    ASSERT_EQ(session.write_text(0, 0, "later", kText), 0);
  }  // restored already: the destructor does nothing
  EXPECT_EQ(session.read_text(0, 0, 5), "later");
  {
    SavedRegion region(session, 0, 0, 10, 1);
    ASSERT_EQ(session.write_text(0, 0, "again", kText), 0);
  }  // put back when it goes
  EXPECT_EQ(session.read_text(0, 0, 5), "later");
  {
    SavedRegion region(session, 0, 0, 10, 1);
    // Nothing is put back by hand here, yet the block has to be given up, or the count below would
    // be one above the starting value.
    region.discard();
  }
  EXPECT_EQ(session.host_report().live_blocks, before);
  EXPECT_NO_THROW(session.check_host());
}

TEST(SavedRegionTest, ANullBlockThrowsAsAFarAllocationDoes) {
  Session session = started();
  // Set after the session has started, so that the failure lands in the region's constructor.
  session.fail_alloc_call(1);
  try {
    SavedRegion region(session, 0, 0, 10, 1);
    // Reached only if the constructor did not throw; an exception of another type would pass the
    // handler and fail the test as well.
    FAIL() << "the save gave a block";
  } catch (const pcscreen::Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kAllocation);
  }
}

TEST(SessionMisuse, ADoubleFreeOfARegionBlockIsListed) {
  Session session = started();
  const pcscreen::FarPtr block = session.save_region(0, 0, 4, 1);
  // A successful restore also frees the block, so the pointer is dead from here on and the
  // far_free below is a second free.
  ASSERT_EQ(session.restore_region(block, 0, 0), 0);
  try {
    session.far_free(block);
    FAIL() << "the double free was taken";
  } catch (const pcscreen::Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kBadArgument);
  }
  // The refused call throws at once and is also kept in the host's record, so the later check
  // reports it under a different code.
  try {
    session.check_host();
    FAIL() << "the check saw no misuse";
  } catch (const pcscreen::Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kHostMisuse);
    EXPECT_NE(std::string(e.what()).find("already freed"), std::string::npos) << e.what();
  }
}

TEST(PopupTest, ShowsBlankKeepsItsContentWhileHiddenAndGivesBackWhatItCovered) {
  Session session = started();
  ASSERT_EQ(session.write_text(10, 5, "address list", kText), 0);
  const std::size_t before = session.host_report().live_blocks;
  {
    // The popup covers columns 8 to 27 and rows 4 to 7, so all twelve letters of "address list",
    // at columns 10 to 21 of row 5, lie under it.
    Popup popup(session, 8, 4, 20, 4, kDialog);
    ASSERT_EQ(popup.status(), 0);
    EXPECT_TRUE(popup.shown());
    EXPECT_EQ(session.read_text(10, 5, 12), std::string(12, ' '));
    ASSERT_EQ(pcscreen::draw_frame(session, 8, 4, 20, 4, kDialog, FrameStyle::kDouble, "Edit"), 0);
    // "Name: Ada" has 9 characters and is filled to 16, which takes columns 10 to 25 and stays
    // clear of the frame at columns 8 and 27.
    ASSERT_EQ(pcscreen::write_padded(session, 10, 5, "Name: Ada", 16, kDialog), 0);
    // Hiding has to keep the popup's own cells as well as bring back those beneath; the reads
    // after show() find both the text and the frame's top row again.
    EXPECT_EQ(popup.hide(), 0);
    EXPECT_EQ(session.read_text(10, 5, 12), "address list");
    EXPECT_EQ(popup.show(), 0);
    EXPECT_EQ(session.read_text(10, 5, 16), "Name: Ada       ");
    EXPECT_EQ(session.read_text(8, 4, 20),
              pcscreen::frame_lines(20, 4, FrameStyle::kDouble, "Edit")[0]);
  }
  EXPECT_EQ(session.read_text(10, 5, 12), "address list");
  EXPECT_EQ(session.host_report().live_blocks, before);
  EXPECT_NO_THROW(session.check_host());
}

TEST(PopupTest, AnOpenWithNoMeasureIsRecordedAndAStrictHostRefusesIt) {
  Session session = started();
  // One measure covers one open. The first open below uses it up, so opening the same record again
  // after the close counts as a misuse.
  const std::uint32_t size = session.measure_window(0, 0, 5, 2, 0);
  FarBlock record(session, size);
  ASSERT_EQ(session.open_window(record.get(), kDialog), 0);
  ASSERT_EQ(session.close_window(record.get()), 0);
  EXPECT_NO_THROW(session.check_host());
  // Without strict_host the call still succeeds and the misuse is only recorded, to be thrown
  // later by check_host.
  EXPECT_EQ(session.open_window(record.get(), kDialog), 0);  // the driver's answer stands
  EXPECT_EQ(session.host_report().errors.size(), 1u);
  EXPECT_THROW(session.check_host(), pcscreen::Error);

  pcscreen::Profile strict;
  strict.strict_host = true;
  Session refusing = started(strict);
  // The size comes from the other session; this one has made no measure, so its first open already
  // breaks the rule and throws from the call itself.
  FarBlock other(refusing, size);
  try {
    (void)refusing.open_window(other.get(), kDialog);
    FAIL() << "the strict host took the open";
  } catch (const pcscreen::Error& e) {
    EXPECT_EQ(e.code(), ErrorCode::kHostMisuse);
  }
}

// A script that runs out while popups and saved regions are up ends the run with status 0;
// their destructors call nothing, so the last screen shows the dialog as it stood.
TEST(RunMainTest, AScriptThatRunsOutEndsTheRunInsideTheHelpers) {
  // The process id keeps test processes running at the same time from sharing one output file.
  const std::string path =
      ::testing::TempDir() + "/helpers_run_main-" + std::to_string(::getpid()) + ".txt";
  std::vector<std::string> arguments{"/opt/bin/addresses", "--keys", "Down Enter", "--text", path};
  std::vector<char*> argv;
  // The pointers refer to the strings' own storage, so arguments must not change or go away while
  // argv is in use.
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  // Both results live outside the lambda, because it is left by an exception out of get_key and
  // has no return value to carry them.
  int keys_read = 0;
  bool over_at_the_end = false;
  const int status =
      pcscreen::run_main(static_cast<int>(argv.size()), argv.data(), [&](Session& s) {
        if (s.init("") != 0) return 9;
        // Declared before the popup and the flag, so it is destroyed last, after both of them.
        SavedRegion under(s, 0, 0, 80, 25);
        Popup dialog(s, 5, 5, 30, 5, kDialog);
        (void)pcscreen::draw_frame(s, 5, 5, 30, 5, kDialog, FrameStyle::kSingle, "Entry");
        (void)s.write_text(7, 7, "Ada Lovelace", kDialog);
        // As the last object declared, it is destroyed first during unwinding and notes whether
        // the run counts as over before the popup's and the region's destructors start.
        struct Flag {
          Session& s;
          bool& over;
          ~Flag() { over = s.run_over(); }
        } flag{s, over_at_the_end};
        for (;;) {
          (void)s.get_key();
          // Counts only keys that were delivered: Down and Enter make 2, and the third get_key
          // does not come back.
          ++keys_read;
        }
      });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(keys_read, 2);
  EXPECT_TRUE(over_at_the_end);
  std::ifstream file(path);
  // The parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  EXPECT_NE(text.find("Ada Lovelace"), std::string::npos) << text;
  std::remove(path.c_str());
}

// Arguments the ready-made main does not take reach the program, and its --help ends with the
// program's own.
TEST(RunMainTest, TheProgramGetsItsArgumentsAndItsHelp) {
  // "--keys Enter" is taken by the ready-made main and book.txt is passed on. The "--" ends the
  // options and is dropped, so the second "--keys" reaches the program as a plain argument.
  std::vector<std::string> arguments{"addresses", "book.txt", "--keys", "Enter",
                                     "--",        "-x",       "--keys"};
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  std::vector<std::string> seen;
  const int status =
      pcscreen::run_main(static_cast<int>(argv.size()), argv.data(), [&](Session& s) {
        seen = s.program_args();
        return 5;
      });
  EXPECT_EQ(status, 5);
  EXPECT_EQ(seen, (std::vector<std::string>{"book.txt", "-x", "--keys"}));

  pcscreen::Profile profile;
  profile.program_help = "Arguments:\n  FILE   the address book";
  std::vector<std::string> help{"/usr/local/bin/addresses", "--help"};
  std::vector<char*> help_argv{help[0].data(), help[1].data()};
  ::testing::internal::CaptureStdout();
  // The program would return 9, so a status of 0 shows that --help ends the run without calling
  // it.
  EXPECT_EQ(pcscreen::run_main(
                2, help_argv.data(), [](Session&) { return 9; }, profile),
            0);
  const std::string text = ::testing::internal::GetCapturedStdout();
  // The usage line has only the last part of the path in the first argument.
  EXPECT_TRUE(text.starts_with("Usage: addresses [options] [--] [arguments]\n")) << text;
  EXPECT_NE(text.find("  --script FILE"), std::string::npos) << text;
  // program_help has no newline at its end; the output adds one.
  EXPECT_TRUE(text.ends_with("\nArguments:\n  FILE   the address book\n")) << text;
}

// Goes from code to name to key press and back to the code, so key_name and press_key have to
// agree on the spelling of each name.
TEST(KeyCodes, EveryNameTypesItsCodeBack) {
  std::vector<std::uint16_t> codes;
  for (std::uint16_t code = 0; code < 0x1001; ++code) {
    // The mouse click has a code and a name but is left out, as it is not a key to press.
    if (pcscreen::is_key_code(code) && code != pcscreen::key_value(KeyCode::kMouseClick)) {
      codes.push_back(code);
    }
  }
  // Guards against an empty pass: if is_key_code accepted too little, the loop below would check
  // hardly anything.
  ASSERT_GT(codes.size(), 250u);
  Session session = started();
  for (const std::uint16_t code : codes) {
    const std::string name = pcscreen::key_name(code);
    ASSERT_FALSE(name.empty()) << std::hex << code;
    // Codes 80h to FFh are typed as a single byte rather than by name; E9h, for one, is named
    // "Character E9h".
    if (code >= 0x80 && code < 0x100) {
      session.type_text(std::string(1, static_cast<char>(code)));
    } else {
      session.press_key(name);
    }
    EXPECT_EQ(session.get_key(), code) << name;
  }
}

TEST(KeyCodes, NamesOfTheCodesAPortMeets) {
  const struct {
    std::uint16_t code;
    const char* name;
  } kCases[] = {
      {pcscreen::key_value(KeyCode::kF1), "F1"},
      {pcscreen::key_value(pcscreen::function_key(10)), "F10"},
      {pcscreen::key_value(pcscreen::alt_key('x')), "Alt+X"},
      {pcscreen::key_value(pcscreen::alt_key('0')), "Alt+0"},
      {pcscreen::key_value(KeyCode::kCtrlPageDown), "Ctrl+PgDn"},
      {pcscreen::key_value(KeyCode::kMouseClick), "Mouse click"},
      {0x1C, "Ctrl+\\"},
      {0xE9, "Character E9h"},
      {0, ""},
      {0x7F, ""},
      {0x123, ""},
      {0x118, ""},
  };
  // key_name gives a std::string, so the comparison is by content; a code without a name must give
  // an empty string.
  for (const auto& c : kCases)
    EXPECT_EQ(pcscreen::key_name(c.code), c.name) << std::hex << c.code;
  // Function keys beyond 10 and characters with no Alt code give kNone rather than a neighbouring
  // code.
  EXPECT_EQ(pcscreen::function_key(11), KeyCode::kNone);
  EXPECT_EQ(pcscreen::alt_key('!'), KeyCode::kNone);
  EXPECT_TRUE(std::uint16_t{0x10A} == KeyCode::kDown);
}

// What FN_GET_KEY answers as 0 or never sees is there in the BIOS's key words.
TEST(KeyCodes, KeysWithoutACodeAreReadAsBiosKeyWords) {
  Session session = started();
  const struct {
    const char* name;
    bool enhanced;
    // Empty when the peek is to report no key: the plain call does not see Ctrl+Down, though the
    // enhanced one does.
    std::optional<std::uint16_t> word;
  } kKeys[] = {{"F12", true, 0x8600},
               {"Alt+F1", false, 0x6800},
               {"Ctrl+Down", true, 0x91E0},
               {"Ctrl+Down", false, std::nullopt}};
  for (const auto& k : kKeys) {
    session.press_key(k.name);
    EXPECT_EQ(session.bios_peek_key(k.enhanced), k.word) << k.name;
    if (k.word) {
      // A peek leaves the key in place, so the read must return the same word. It also takes it
      // out, otherwise the next row's peek would find the old key.
      EXPECT_EQ(session.bios_read_key(k.enhanced), *k.word) << k.name;
    }
  }
  session.press_key("Alt+F1");
  EXPECT_EQ(session.get_key(), 0);  // the driver's answer for the same key
}

// A title gets a blank on each side after one line character: at width 9, "Hi" makes 1 corner, 1
// line, 4 for the title, 2 lines and 1 corner. At width 6 the inside is 4 wide, so "Longer" is cut
// to "Lo" between its blanks. A width of 1 gives no lines at all.
TEST(Frames, LinesOfEachStyle) {
  const struct {
    int width;
    int height;
    FrameStyle style;
    const char* title;
    std::vector<std::string> lines;
  } kCases[] = {
      {3, 2, FrameStyle::kSingle, "", {"\xDA\xC4\xBF", "\xC0\xC4\xD9"}},
      {4, 3, FrameStyle::kDouble, "", {"\xC9\xCD\xCD\xBB", "\xBA  \xBA", "\xC8\xCD\xCD\xBC"}},
      {9,
       2,
       FrameStyle::kSingle,
       "Hi",
       {"\xDA\xC4 Hi \xC4\xC4\xBF", "\xC0\xC4\xC4\xC4\xC4\xC4\xC4\xC4\xD9"}},
      {6, 2, FrameStyle::kSingle, "Longer", {"\xDA Lo \xBF", "\xC0\xC4\xC4\xC4\xC4\xD9"}},
      {1, 5, FrameStyle::kDouble, "", {}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(pcscreen::frame_lines(c.width, c.height, c.style, c.title), c.lines)
        << c.width << " x " << c.height << " " << c.title;
  }
}

TEST(Frames, PaddedCutsOrFills) {
  // The result has exactly the width asked for: 3 letters gain 2 spaces, and 8 letters are cut to
  // 4.
  EXPECT_EQ(pcscreen::padded("Ada", 5), "Ada  ");
  EXPECT_EQ(pcscreen::padded("Lovelace", 4), "Love");
  EXPECT_EQ(pcscreen::padded("", 2), "  ");
}

// On every display the safe set is visible and the driver itself tells the selection from the
// text; a monochrome theme built from it shows a selection.
TEST(SafeAttributesTest, ShowTheSameDistinctionsOnEveryDisplay) {
  const struct {
    pcscreen::Adapter adapter;
    const char* options;
    bool underline;
  } kDisplays[] = {{pcscreen::Adapter::kVga, "", false},
                   {pcscreen::Adapter::kMda, "", true},
                   {pcscreen::Adapter::kHercules, "", true},
                   {pcscreen::Adapter::kEga, "P", false},
                   {pcscreen::Adapter::kVgaMono, "", true}};
  for (const auto& display : kDisplays) {
    pcscreen::Profile profile;
    profile.adapter = display.adapter;
    // The adapter is fixed by the profile at construction, so each display needs a session of its
    // own.
    Session session(profile);
    ASSERT_EQ(session.init(display.options), 0);
    const pcscreen::SafeAttributes set = pcscreen::safe_attributes(session);
    EXPECT_EQ(set.has_underline, display.underline);
    // The underline attribute is checked even where has_underline is false, so it must hold
    // something visible there too.
    for (const std::uint16_t a :
         {set.normal, set.bright, set.dim, set.inverse, set.inverse_bright, set.underline}) {
      EXPECT_TRUE(session.attr_visible(a)) << std::hex << a;
    }
    EXPECT_TRUE(session.attrs_differ(set.normal, set.inverse));
    // A selection must stand out from bright text as well as from normal text.
    EXPECT_TRUE(session.attrs_differ(set.bright, set.inverse));
  }
}

// The answers that look odd on a monochrome display follow the driver's rules and stay.
TEST(SafeAttributesTest, TheMonochromeAnswersOfTheDriverStand) {
  pcscreen::Profile profile;
  profile.adapter = pcscreen::Adapter::kMda;
  Session session = started(profile);
  EXPECT_EQ(session.screen_info().limits, 0x2208);
  // As written, the nibbles 1 and 7 differ; visibility is judged on the mapped value. In the next
  // line the foregrounds 7 and 0 differ, but the shared background 1 decides.
  EXPECT_FALSE(session.attr_visible(0x1700));          // mapped to 77h: equal nibbles
  EXPECT_FALSE(session.attrs_differ(0x1700, 0x1000));  // equal backgrounds count as the same
}

}  // namespace
