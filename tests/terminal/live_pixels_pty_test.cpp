// SPDX-License-Identifier: MIT
// The live terminal shows the graphics mode as a picture at the size the terminal's replies
// give: kitty where it answers the graphics query, sixel where DA1 lists it, text otherwise.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <string>

#include "frontend/terminal/live_terminal.hpp"
#include "host/session.hpp"
#include "output/picture_decode.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

TEST(LiveTerminalPictures, TheRepliesChooseTheProtocolAndThePicturesSize) {
  struct Case {
    const char* what;
    const char* answer;  // the terminal's replies to the queries
    const char* kind;    // kitty, sixel or text
    int width;           // the picture's size
    int height;
  };
  const Case cases[] = {
      {"kitty with 10 x 20 cells", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;4c", "kitty", 666,
       500},
      {"kitty with an 800 x 500 text area", "\x1b_Gi=31;OK\x1b\\\x1b[4;500;800t\x1b[?62c", "kitty",
       666, 500},
      {"sixel with 8 x 16 cells", "\x1b[6;16;8t\x1b[?62;4c", "sixel", 533, 400},
      {"sixel, no size told", "\x1b[?62;4c", "sixel", 640, 480},
      {"neither", "\x1b[6;20;10t\x1b[?62;22c", "text", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PseudoTerminal pty;
    pty.start([&] {
      return run_live_in_terminal(
          [&](host::Session& session) {
            session.client().init("G");
            session.client().write_text(0, 0, "ready", 0x0700);
            while (session.client().get_key() != 'q') {
            }
            return 0;
          },
          LiveRunOptions{}, std::cerr);
    });
    ASSERT_TRUE(pty.wait_for("ready", 5s));  // the recovered text, before any reply
    const std::size_t before = pty.received().size();
    pty.send(c.answer);
    pty.read_until_quiet(300ms, 3s);
    const std::string after = pty.received().substr(before);
    pty.send("q");
    ASSERT_TRUE(pty.finish(10s).has_value());

    const KittyImages kitty = decode_kitty(after);
    const std::optional<SixelDrawing> sixel = decode_sixel(after);
    EXPECT_EQ(kitty.faults, "");
    if (std::string(c.kind) == "kitty") {
      ASSERT_EQ(kitty.images.size(), 1u);
      EXPECT_EQ(kitty.images.begin()->second.width(), c.width);
      EXPECT_EQ(kitty.images.begin()->second.height(), c.height);
      EXPECT_FALSE(sixel.has_value());
    } else if (std::string(c.kind) == "sixel") {
      ASSERT_TRUE(sixel.has_value());
      EXPECT_EQ(sixel->image.width(), c.width);
      EXPECT_EQ(sixel->image.height(), c.height);
      EXPECT_TRUE(kitty.images.empty());
    } else {
      EXPECT_TRUE(kitty.images.empty());
      EXPECT_FALSE(sixel.has_value());
    }
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
