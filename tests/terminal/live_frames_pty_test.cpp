// SPDX-License-Identifier: MIT
// The live terminal as a terminal sees it, byte for byte on a pseudo-terminal: every change a
// program makes in one driver call reaches the terminal as one synchronized frame, and a click
// whose press and release come in one read is a click.
#include <gtest/gtest.h>

#include <iostream>
#include <string>

#include "frontend/terminal/live_terminal.hpp"
#include "host/session.hpp"
#include "input/key_codes.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

constexpr std::string_view kFrameStart = "\x1b[?2026h";

std::size_t count(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + what.size()))
    ++n;
  return n;
}

// Text on every row, different from row to row.
void fill_rows(host::Client& client, char first) {
  for (std::uint16_t row = 0; row < 25; ++row) {
    std::string line;
    for (int col = 0; col < 80; ++col)
      line += static_cast<char>('a' + (first - 'a' + row + col) % 26);
    client.write_text(0, row, line, static_cast<std::uint16_t>(0x0100 * (1 + row % 7)));
  }
}

// Shows and hides a 40 x 10 popup window with one FN_SWAP_WINDOW each ('p'), or changes every
// row of the screen inside one deferral ('f'), until 'q'.
int one_call_steps(host::Session& session) {
  host::Client& client = session.client();
  client.init("");
  fill_rows(client, 'a');
  const std::uint32_t size = client.measure_window(20, 8, 40, 10, 0);
  const FarPtr record = session.host().program_alloc(size);
  client.open_window(record, 0x1F00);
  client.fill_rect(21, 9, 38, 8, '#', 0x1F00);
  client.swap_window(record);  // shown
  char first = 'a';
  for (;;) {
    const std::uint16_t key = client.get_key();
    if (key == 'q') return 0;
    if (key == 'p') {
      client.swap_window(record);
    } else if (key == 'f') {
      first = first == 'z' ? 'a' : static_cast<char>(first + 1);
      client.begin_update();
      fill_rows(client, first);
      client.end_update();
    }
  }
}

TEST(LiveTerminalFrames, EachOneCallStepReachesTheTerminalAsOneFrame) {
  PseudoTerminal pty;
  pty.start([] {
    LiveRunOptions options;
    return run_live_in_terminal(one_call_steps, options, std::cerr);
  });
  pty.read_until_quiet(300ms, 5s);
  ASSERT_GE(count(pty.received(), kFrameStart), 1u) << "the first screen never came";
  for (int step = 0; step < 40; ++step) {
    // Long after the last frame, as a user's key comes.
    pty.read_until_quiet(30ms, 1s);
    const std::size_t before = pty.received().size();
    const char key = step % 2 == 0 ? 'p' : 'f';
    pty.send(std::string(1, key));
    pty.read_until_quiet(150ms, 3s);
    const std::string_view step_bytes = std::string_view(pty.received()).substr(before);
    EXPECT_EQ(count(step_bytes, kFrameStart), 1u) << "step " << step << " ('" << key << "')";
  }
  pty.send("q");
  const std::optional<int> status = pty.finish(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

// Notes each click the driver's key wait reports on a row of its own, below the mouse (so that the
// terminal is sent the whole note), until 'q'.
int click_counter(host::Session& session) {
  host::Client& client = session.client();
  client.init("M");
  int clicks = 0;
  client.write_text(0, 0, "clicks 0 ", 0x0700);
  for (;;) {
    const std::uint16_t key = client.get_key();
    if (key == 'q') return 0;
    if (key == input::KEY_MOUSE_CLICK) {
      const MouseClick click = client.mouse_click();
      ++clicks;
      client.write_text(0, static_cast<std::uint16_t>(4 + clicks % 21),
                        "click " + std::to_string(clicks) + " at " + std::to_string(click.column) +
                            "," + std::to_string(click.row) + " ",
                        0x0700);
    }
  }
}

TEST(LiveTerminalClicks, APressAndItsReleaseInOneWriteAreAClick) {
  PseudoTerminal pty;
  pty.start([] {
    LiveRunOptions options;
    options.machine.mouse_buttons = 2;
    return run_live_in_terminal(click_counter, options, std::cerr);
  });
  ASSERT_TRUE(pty.wait_for("clicks 0", 5s));
  for (int n = 1; n <= 20; ++n) {
    // Column 6, row 5 of the terminal: cell 5,4 of the PC.
    pty.send("\x1b[<0;6;5M\x1b[<0;6;5m");
    EXPECT_TRUE(pty.wait_for("click " + std::to_string(n) + " at 5,4", 3s)) << "click " << n;
  }
  pty.send("q");
  const std::optional<int> status = pty.finish(10s);
  ASSERT_TRUE(status.has_value());
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
