// SPDX-License-Identifier: MIT
#include "live/script_player.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "host/session.hpp"
#include "input/key_codes.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::live {
namespace {

// Plays small key scripts to an emulated PC session and checks what an application using the
// driver gets from them. parse_key_script turns the text into events, run_headless plays them
// while KeyReader loops on get_key, and the HeadlessRun it returns tells which side finished
// first. The tests compare KeyReader's records after the run, so they pass it by std::ref. A
// script without Esc ends the run itself; Esc makes the reader quit.
constexpr std::uint16_t kShiftFlags = 0x17;
// Bits 0 and 1 of that byte are the right and the left Shift, so a nonzero result means at least
// one is down.
constexpr std::uint8_t kEitherShift = 0x03;

// The default configuration has no mouse: a move played on it is refused with "needs a mouse".
pc::MachineConfig with_mouse() {
  pc::MachineConfig config;
  config.mouse_buttons = 2;
  return config;
}

// An application that starts the driver and reads keys until Esc, noting each with what came
// with it.
struct KeyReader {
  std::string options;
  // keys, shifted and ticks grow together, so one index serves all three; clicks grows only on
  // KEY_MOUSE_CLICK.
  std::vector<std::uint16_t> keys;
  std::vector<bool> shifted;
  std::vector<MouseClick> clicks;
  std::vector<std::uint32_t> ticks;

  int operator()(host::Session& session) {
    host::Client& client = session.client();
    // A failed start gives 3 and Esc gives 7, so the exit status tells them apart.
    if (client.init(options) != 0) return 3;
    for (;;) {
      const std::uint16_t key = client.get_key();
      keys.push_back(key);
      // Sampled between two get_key calls, while a Shift from the script is still held; the next
      // call lets it go.
      shifted.push_back((session.machine().bios_byte(kShiftFlags) & kEitherShift) != 0);
      ticks.push_back(session.machine().ticks());
      if (key == input::KEY_MOUSE_CLICK) clicks.push_back(client.mouse_click());
      if (key == input::KEY_ESCAPE) return 7;
    }
  }
};

TEST(ScriptPlayer, GivesTheKeysInOrderAndEndsTheRunWhenPlayedOut) {
  host::Session session;
  KeyReader reader;
  const HeadlessRun run = run_headless(session, std::ref(reader),
                                       parse_key_script("text ab\nkey Enter\nkey Alt+X\nkey F2\n"));
  EXPECT_TRUE(run.script_ended);
  // With no Esc in the script the reader is still asking for keys when the events run out, so it
  // never returns a status.
  EXPECT_FALSE(run.exit_status.has_value());
  EXPECT_EQ(reader.keys,
            (std::vector<std::uint16_t>{'a', 'b', input::KEY_ENTER, input::KEY_ALT_A + ('X' - 'A'),
                                        input::KEY_F2}));
}

TEST(ScriptPlayer, TypesTextLongerThanTheKeyBufferWithoutLosingAKey) {
  host::Session session;
  KeyReader reader;
  // 56 characters, while the ring buffer of a PC BIOS holds 15 keys: the text has to go in as the
  // reader drains it.
  const std::string text = "The quick brown fox jumps over the lazy dog, twice over.";
  run_headless(session, std::ref(reader), parse_key_script("text " + text + "\nkey Esc\n"));
  std::string typed;
  for (const std::uint16_t key : reader.keys) {
    if (key != input::KEY_ESCAPE) typed += static_cast<char>(key);
  }
  EXPECT_EQ(typed, text);
  EXPECT_EQ(reader.keys.back(), input::KEY_ESCAPE);
}

TEST(ScriptPlayer, TurnsTheWheelAStepAtATime) {
  host::Session session;
  KeyReader reader;
  run_headless(session, std::ref(reader), parse_key_script("wheel 8\nwheel -2\nkey Esc\n"));
  // Three cursor keys for each wheel step: 8 * 3 = 24 down, then 2 * 3 = 6 up for the negative
  // count.
  std::vector<std::uint16_t> expected(24, input::KEY_DOWN);
  expected.insert(expected.end(), 6, input::KEY_UP);
  expected.push_back(input::KEY_ESCAPE);
  EXPECT_EQ(reader.keys, expected);
}

TEST(ScriptPlayer, AnApplicationThatQuitsFirstLeavesTheRestUnplayed) {
  host::Session session;
  KeyReader reader;
  const HeadlessRun run =
      run_headless(session, std::ref(reader), parse_key_script("key a\nkey Esc\nkey b\nkey c\n"));
  EXPECT_FALSE(run.script_ended);
  EXPECT_EQ(run.exit_status, 7);
  EXPECT_EQ(run.unplayed, 2u);
}

TEST(ScriptPlayer, HoldsShiftUntilTheApplicationAsksAgain) {
  host::Session session;
  KeyReader reader;
  run_headless(session, std::ref(reader),
               parse_key_script("key Shift+Right\nkey Right\nkey Ctrl+Shift+Left\nkey A\n"));
  EXPECT_EQ(reader.keys, (std::vector<std::uint16_t>{input::KEY_RIGHT, input::KEY_RIGHT,
                                                     input::KEY_CTRL_LEFT, 'A'}));
  EXPECT_EQ(reader.shifted, (std::vector<bool>{true, false, true, false}));
  EXPECT_EQ(session.machine().bios_byte(kShiftFlags) & kEitherShift, 0);
}

TEST(ScriptPlayer, AModifierKeyLetsGoBeforeTheTextAfterIt) {
  struct Case {
    const char* script;
    std::vector<std::uint16_t> keys;
    std::vector<bool> shifted;
  };
  // A Shift left down would change the text too: on a US keyboard a2 would come out as A@ and ; as
  // :.
  const Case cases[] = {
      {"key Shift+Left\ntext a2\n", {input::KEY_LEFT, 'a', '2'}, {true, false, false}},
      {"key Ctrl+Shift+Right\ntext b\n", {input::KEY_CTRL_RIGHT, 'b'}, {true, false}},
      {"key Shift+Tab\ntext ;\n", {input::KEY_SHIFT_TAB, ';'}, {true, false}},
      {"key Shift+Home\nwheel 1\ntext z\n",
       {input::KEY_HOME, input::KEY_DOWN, input::KEY_DOWN, input::KEY_DOWN, 'z'},
       {true, false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    host::Session session;
    KeyReader reader;
    run_headless(session, std::ref(reader), parse_key_script(c.script));
    EXPECT_EQ(reader.keys, c.keys);
    EXPECT_EQ(reader.shifted, c.shifted);
  }
}

TEST(ScriptPlayer, PausesPassAsTimerTicks) {
  host::Session session;
  KeyReader reader;
  run_headless(session, std::ref(reader), parse_key_script("key a\npause 20\nkey b\n"));
  ASSERT_EQ(reader.ticks.size(), 2u);
  // Either 20 or 21 ticks may lie between the two reads.
  EXPECT_GE(reader.ticks[1] - reader.ticks[0], 20u);
  EXPECT_LT(reader.ticks[1] - reader.ticks[0], 22u);
}

TEST(ScriptPlayer, MouseEventsReachTheDriversMouseWaitOnePerPoll) {
  host::Session session(with_mouse());
  KeyReader reader;
  reader.options = "M";
  // Pressed and released in the script: each poll of the wait sees one of them, so the
  // press is seen as a click.
  run_headless(session, std::ref(reader),
               parse_key_script("move 10 5\ndown left\nup left\nmove 2 3\ndown right\n"
                                "up right\nkey Esc\n"));
  EXPECT_EQ(reader.keys, (std::vector<std::uint16_t>{input::KEY_MOUSE_CLICK, input::KEY_MOUSE_CLICK,
                                                     input::KEY_ESCAPE}));
  ASSERT_EQ(reader.clicks.size(), 2u);
  // The third field is the button, 1 for left and 2 for right. A move gives no key of its own but
  // sets the position the next click reports.
  EXPECT_EQ(reader.clicks[0], (MouseClick{10, 5, 1}));
  EXPECT_EQ(reader.clicks[1], (MouseClick{2, 3, 2}));
}

TEST(ScriptPlayer, AnEventTheMachineCannotTakeNamesItsLine) {
  struct Case {
    const char* script;
    int line;
    const char* message_part;
  };
  // An unknown key name is refused as the script is read; a move without a mouse when played.
  for (const Case& c : {Case{"key a\n\nkey Hyper+Q\n", 3, "unknown key name 'Hyper+Q'"},
                        Case{"# no mouse here\nmove 1 1\n", 2, "needs a mouse"}}) {
    // Declared outside the try, so the machine outlives the throw and can be examined after it.
    host::Session session;
    KeyReader reader;
    try {
      run_headless(session, std::ref(reader), parse_key_script(c.script));
      ADD_FAILURE() << "no error for " << c.script;
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(error.line(), c.line);
      EXPECT_NE(std::string(error.what()).find(c.message_part), std::string::npos) << error.what();
    }
    // The machine no longer calls the player that has gone.
    EXPECT_EQ(session.machine().keyboard().buffered(), 0u);
  }
}

}  // namespace
}  // namespace pcscreen::live
