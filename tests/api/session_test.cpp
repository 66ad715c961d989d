// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "pcscreen/pcscreen.hpp"

namespace {

using pcscreen::ErrorCode;
using pcscreen::FarPtr;
using pcscreen::Profile;
using pcscreen::Screen;
using pcscreen::Session;

// Drives pcscreen::Session and run_main through typed calls, raw frames, headless and scripted
// runs, and checks statuses, decoded records, screen text and thrown errors. Outcomes come in two
// kinds: the driver's own status is returned as a number, such as -1, while misuse and exhausted
// resources throw a pcscreen::Error, which error_of turns into a code to compare. Tests share no
// session, so they can run in any order.
constexpr std::uint16_t kText = PCSCREEN_ATTRIBUTE(1, 7);

// Returns the code of the pcscreen::Error that the call throws; any other exception passes through
// to the test. When nothing is thrown the failure is recorded here, and kInternal is only a value
// to return: no test in this program expects it, so the caller's comparison fails too.
template <class Call>
ErrorCode error_of(Call&& call) {
  try {
    call();
  } catch (const pcscreen::Error& e) {
    return e.code();
  }
  ADD_FAILURE() << "no pcscreen::Error was thrown";
  return ErrorCode::kInternal;
}

TEST(Session, TypedCallsReturnTheStatusAndDecodeTheirRecords) {
  Profile profile;
  profile.adapter = pcscreen::Adapter::kVga;
  // Fifty rows make 49 the last row, which the write and read of "bottom" below rely on.
  profile.rows = 50;
  Session session(profile);
  EXPECT_EQ(session.init(""), 0);
  EXPECT_EQ(session.driver_version(), "2.03");
  const pcscreen::ScreenInfo info = session.screen_info();
  EXPECT_EQ(info.columns, 80);
  EXPECT_EQ(info.rows, 50);
  // The same row count read straight from the driver's record in far memory, 4 bytes in, to check
  // the decoding of info.rows against its source.
  EXPECT_EQ(session.far_read_word(session.screen_info_address().plus(4)), 50);

  EXPECT_EQ(session.write_text(5, 49, "bottom", kText), 0);
  EXPECT_EQ(session.read_text(5, 49, 6), "bottom");
  // No mouse: the driver answers -1 and writes nothing, and the record comes back zeroed.
  EXPECT_EQ(session.mouse_state(), pcscreen::MouseStateRecord{});
  // The typed mouse calls return a record, so the driver's -1 is seen only through status(). It
  // follows the latest call: the beep below brings it back to 0.
  EXPECT_EQ(session.status(), -1);
  EXPECT_EQ(session.mouse_click(), pcscreen::MouseClickRecord{});
  EXPECT_EQ(session.beep(), 0);
  EXPECT_EQ(session.status(), 0);
}

TEST(Session, RawFramesAreCheckedAgainstTheFunctionTable) {
  Session session;
  const std::vector<std::uint16_t> beyond{37};
  // An unknown function number gets the driver's status -1, not an exception; a known function
  // with too few words, or a frame without even a function number, throws.
  EXPECT_EQ(session.call(beyond), -1);
  const std::vector<std::uint16_t> short_write{pcscreen::FN_WRITE_TEXT, 0, 0, 3};
  EXPECT_EQ(error_of([&] { (void)session.call(short_write); }), ErrorCode::kBadArgument);
  EXPECT_EQ(error_of([&] { (void)session.call({}); }), ErrorCode::kBadArgument);
  // The function number alone is a full frame here, and it is accepted although init was not
  // called.
  const std::vector<std::uint16_t> suspend{static_cast<std::uint16_t>(pcscreen::FN_SUSPEND)};
  EXPECT_EQ(session.call(suspend), 0);
}

TEST(Session, TheLastScreenIsTheOneBeforeTerminate) {
  Session session;
  ASSERT_EQ(session.init(""), 0);
  ASSERT_EQ(session.write_text(0, 0, "goodbye", kText), 0);
  // Eight characters are the seven of "goodbye" and the line end, so the row's trailing blanks are
  // not part of the text.
  EXPECT_EQ(session.text(Screen::kLast).substr(0, 8), "goodbye\n");  // none yet: now
  ASSERT_EQ(session.terminate(), 0);
  EXPECT_EQ(session.text(Screen::kLast).substr(0, 8), "goodbye\n");
  // Terminating takes the text off the live screen, so from here kLast and kNow differ and a
  // mix-up of the two would show.
  EXPECT_EQ(session.text(Screen::kNow).find("goodbye"), std::string::npos);
  // Only FN_TERMINATE keeps a last screen: the calls that follow leave it as it was.
  const std::vector<std::pair<const char*, std::function<void()>>> later_calls{
      {"attrs_differ", [&] { (void)session.attrs_differ(kText, 0x70); }},
      {"attr_visible", [&] { (void)session.attr_visible(kText); }},
      {"adjust_attr", [&] { (void)session.adjust_attr(kText); }},
      {"set_cursor", [&] { (void)session.set_cursor(1, 1); }},
  };
  // The kept screen is checked after each call, so that the trace names the one that changed it.
  for (const auto& [name, call] : later_calls) {
    SCOPED_TRACE(name);
    call();
    EXPECT_EQ(session.text(Screen::kLast).substr(0, 8), "goodbye\n");
  }
  const std::vector<std::uint8_t> png = session.png(Screen::kLast, 1);
  // A PNG opens with an 8-byte signature whose second byte is 'P'; the assertion also makes the
  // index below valid.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(png[1], 'P');
  EXPECT_EQ(error_of([&] { session.png(Screen::kNow, 9); }), ErrorCode::kBadArgument);
}

TEST(Session, HeadlessRunsAnswerKeyReadsFromTheirKeys) {
  Session session;
  std::vector<std::uint16_t> keys;
  const auto two_keys = [&](Session& s) {
    EXPECT_EQ(s.init(""), 0);
    keys.push_back(s.get_key());
    keys.push_back(s.get_key());
    return 3;
  };
  // Three keys are supplied and two are read, so one stays unplayed. The program returned by
  // itself, which is why script_ended is false and its 3 is the exit status.
  const pcscreen::HeadlessRun run = session.run_headless(two_keys, {"Tab", "Shift+Tab", "x"});
  EXPECT_EQ(run.exit_status, 3);
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.unplayed, 1u);
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{PCSCREEN_KEY_TAB, PCSCREEN_KEY_SHIFT_TAB}));
  EXPECT_EQ(session.get_key(), 'x');  // the keys stay the session's input
  // With "x" taken as well nothing is left, and a further read throws instead of waiting.
  EXPECT_EQ(error_of([&] { (void)session.get_key(); }), ErrorCode::kInputExhausted);
}

TEST(Session, AKeyScriptEndsTheRunWhenItIsPlayedOut) {
  Session session;
  std::vector<std::uint16_t> keys;
  const pcscreen::HeadlessRun run = session.run_script(
      [&](Session& s) {
        EXPECT_EQ(s.init(""), 0);
        // The loop has no way out of its own: the run ends inside get_key once the script is
        // played out, so no exit status is set.
        for (;;)
          keys.push_back(s.get_key());
        // Never reached, but it gives the lambda its int return type.
        return 0;
      },
      "# a script\nkey Alt+F\ntext ab\npause 3\nkey Esc\n");
  EXPECT_TRUE(run.script_ended);
  EXPECT_FALSE(run.exit_status.has_value());
  // The comment and the pause yield no keys, and "text ab" yields two. Alt+F is counted from
  // Alt+A: 'F' - 'A' is 5.
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{PCSCREEN_KEY_ALT_A + ('F' - 'A'), 'a', 'b',
                                              PCSCREEN_KEY_ESCAPE}));
  const auto no_keys = [](Session&) { return 0; };
  // The program reads no key at all, yet the bad second line is still an error: a script is
  // checked whole, not just as far as it is played.
  EXPECT_EQ(error_of([&] { session.run_script(no_keys, "key Enter\nbogus\n"); }),
            ErrorCode::kBadArgument);
  EXPECT_EQ(
      error_of([&] { session.run_script([](Session& s) { return s.get_key(); }, "key Nope"); }),
      ErrorCode::kBadArgument);
}

TEST(Session, ALiveRunNeedsATerminal) {
  // With both ends on a terminal the run would really start, so only the refusal is tested.
  if (isatty(0) && isatty(1)) GTEST_SKIP() << "standard input and output are a terminal here";
  Session session;
  EXPECT_EQ(error_of([&] { session.run_terminal([](Session&) { return 0; }); }),
            ErrorCode::kNotSupported);
}

TEST(Session, TheReadyMadeMainWritesTheLastScreen) {
  const std::string path =
      ::testing::TempDir() + "/run_main-" + std::to_string(::getpid()) + ".txt";
  std::vector<std::string> arguments{"prog", "--keys", "F3", "--text", path, "--rows", "50"};
  // These pointers lead into the strings of arguments, which must stay alive and unchanged until
  // run_main returns.
  std::vector<char*> argv;
  for (std::string& argument : arguments)
    argv.push_back(argument.data());
  const int status = pcscreen::run_main(static_cast<int>(argv.size()), argv.data(), [](Session& s) {
    EXPECT_EQ(s.init(""), 0);
    const std::uint16_t key = s.get_key();
    // Row 49 exists only because of "--rows 50", and F3 is two keys after F1. A wrong key is
    // written to the screen too, so the file shows it.
    EXPECT_EQ(s.write_text(0, 49, key == PCSCREEN_KEY_F1 + 2 ? "got F3" : "wrong key", kText), 0);
    EXPECT_EQ(s.terminate(), 0);
    return 4;
  });
  EXPECT_EQ(status, 4);
  std::ifstream file(path);
  const std::string text((std::istreambuf_iterator<char>(file)), {});
  // The program has terminated by then, so the file holds its last screen; the line ends on both
  // sides show that the text has a row to itself.
  EXPECT_NE(text.find("\ngot F3\n"), std::string::npos) << text;
  std::remove(path.c_str());
  std::vector<std::string> wrong{"prog", "--rows", "many"};
  std::vector<char*> wrong_argv{wrong[0].data(), wrong[1].data(), wrong[2].data()};
  // The program would return 0, so the 2 comes from the refused arguments.
  EXPECT_EQ(pcscreen::run_main(3, wrong_argv.data(), [](Session&) { return 0; }), 2);
}

TEST(Session, HostRoutinesMayNotCallTheDriver) {
  Session session;
  std::vector<ErrorCode> seen;
  const FarPtr routine = session.bind_routine("probe", [&](std::span<const std::uint16_t>) {
    // The error is caught inside the routine, so it does not travel out through the driver call
    // that is under way.
    seen.push_back(error_of([&] { (void)session.beep(); }));
    return 0u;
  });
  pcscreen::HostServicesTable table;
  table.alloc = routine;  // every image request calls back into the driver, and gets nothing
  table.free = routine;
  const FarPtr at = session.far_alloc(64);
  session.far_write_services(at, table);
  EXPECT_EQ(session.init("", at), 2);  // both images failed
  // One entry for each of the two image requests. The free routine would have added more, so it
  // was not called for images that were never obtained.
  EXPECT_EQ(seen, (std::vector<ErrorCode>{ErrorCode::kReentered, ErrorCode::kReentered}));
  EXPECT_EQ(session.beep(), 0);  // and the driver is free again afterwards
}

TEST(Session, FarMemoryRunsOutWithAnError) {
  Session session;
  std::vector<FarPtr> blocks;
  const ErrorCode code = error_of([&] {
    // A hundred blocks of 65535 bytes are over 6 MB, far beyond the emulated PC's memory. The
    // bound ends the loop even if no allocation fails, and error_of then reports it.
    for (int i = 0; i < 100; ++i)
      blocks.push_back(session.far_alloc(0xFFFF));
  });
  EXPECT_EQ(code, ErrorCode::kAllocation);
  EXPECT_FALSE(blocks.empty());
  for (const FarPtr block : blocks)
    session.far_free(block);
  EXPECT_EQ(session.host_report().live_blocks, 0u);
  // A block of full size fits again, so the freed room is really reusable.
  EXPECT_NO_THROW(session.far_alloc(0xFFFF));
}

TEST(Session, AMovedSessionKeepsItsMachine) {
  Session first;
  ASSERT_EQ(first.init(""), 0);
  ASSERT_EQ(first.write_text(0, 0, "kept", kText), 0);
  Session second(std::move(first));
  EXPECT_EQ(second.read_text(0, 0, 4), "kept");
  Session third;
  // The target already has a machine of its own, which must give way to the moved one. No init
  // follows either move, so the text can only come from the first machine.
  third = std::move(second);
  EXPECT_EQ(third.text().substr(0, 5), "kept\n");
}

// The text rows each adapter can show: 25 everywhere, 43 on the 350-line EGA and the VGA, 28
// and 50 on the VGA only; any other count is refused on every adapter.
struct RowsCase {
  pcscreen::Adapter adapter;
  int rows;
  // True when a session starts and shows this many rows; false when its constructor must throw.
  bool shown;
};

TEST(Session, ProfilesOutsideTheHardwareAreRefused) {
  using pcscreen::Adapter;
  for (const RowsCase& c : {
           RowsCase{Adapter::kCga, 25, true},
           RowsCase{Adapter::kMda, 25, true},
           RowsCase{Adapter::kCga, 50, false},
           RowsCase{Adapter::kCga, 43, false},
           RowsCase{Adapter::kEga, 43, true},
           RowsCase{Adapter::kEgaMono, 43, true},
           RowsCase{Adapter::kEga, 50, false},
           RowsCase{Adapter::kEgaCga, 43, false},
           RowsCase{Adapter::kVga, 28, true},
           RowsCase{Adapter::kVga, 43, true},
           RowsCase{Adapter::kVgaMono, 50, true},
           RowsCase{Adapter::kMcga, 50, false},
           RowsCase{Adapter::kVga, 30, false},
           RowsCase{Adapter::kVga, 24, false},
           RowsCase{Adapter::kMda, 30, false},
           RowsCase{Adapter::kVga, 0, false},
       }) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.adapter)) + " with " + std::to_string(c.rows) +
                 " rows");
    Profile profile;
    profile.adapter = c.adapter;
    profile.rows = c.rows;
    if (c.shown) {
      Session session(profile);
      ASSERT_EQ(session.init(""), 0);
      const std::string screen = session.text();
      // Blank rows end in a line end too, so the count is the number of rows.
      EXPECT_EQ(std::count(screen.begin(), screen.end(), '\n'), c.rows);
    } else {
      // The constructor itself refuses the profile, before any init.
      EXPECT_EQ(error_of([&] { Session s(profile); }), ErrorCode::kBadArgument);
    }
  }
  Profile mouse;
  mouse.mouse_buttons = 1;
  EXPECT_EQ(error_of([&] { Session s(mouse); }), ErrorCode::kBadArgument);
  EXPECT_EQ(pcscreen::adapter_from_name("hercules"), pcscreen::Adapter::kHercules);
  // An unknown name gives an empty optional, not an error.
  EXPECT_FALSE(pcscreen::adapter_from_name("amiga").has_value());
}

}  // namespace
