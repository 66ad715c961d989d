// SPDX-License-Identifier: MIT
// The live front end in a pseudo-terminal whose test side answers the queries as a terminal
// with kitty graphics would: the graphics screen comes as one kitty image of the size the
// replied cell size gives.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/terminal/live_terminal.hpp"
#include "host/session.hpp"
#include "kitty_reading.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;

// The program of these runs: a line of text in the graphics mode, until a key is pressed.
int picture_in_pixels(host::Session& session) {
  session.client().init("G");
  session.client().write_text(2, 1, "A picture in pixels", 0x1E00);
  while (!session.client().key_ready()) {
  }
  return 0;
}

struct ReplyCase {
  const char* name;
  std::string replies;  // what the terminal answers to the queries, DA1 last
  int width;
  int height;
};

TEST(LiveGraphics, AKittyTerminalGetsThePictureAtItsCellSize) {
  const std::vector<ReplyCase> cases = {
      {"cells of 10 x 20", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;22c", 800, 600},
      {"cells of 8 x 16", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;22c", 640, 480},
      {"the text area only", "\x1b_Gi=31;OK\x1b\\\x1b[4;600;800t\x1b[?62;22c", 800, 600},
  };
  for (const ReplyCase& c : cases) {
    testing::PseudoTerminal pty(80, 30);
    pty.start([] {
      LiveRunOptions options;
      options.graphics = GraphicsView::kAuto;
      return run_live_in_terminal(picture_in_pixels, options, std::cerr);
    });
    ASSERT_TRUE(pty.wait_for("\x1b[c", 10s)) << c.name;
    pty.send(c.replies);
    const auto image_done = [](const std::string& all) {
      const std::size_t start = all.find("\x1b_Ga=T");
      return start != std::string::npos && all.find("m=0;", start) != std::string::npos &&
             all.find("\x1b\\", all.find("m=0;", start)) != std::string::npos;
    };
    ASSERT_TRUE(pty.read_until(image_done, 10s)) << c.name;
    pty.send("q");
    const std::optional<int> status = pty.finish(10s);
    ASSERT_TRUE(status) << c.name;
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << c.name;
    const std::string& sent = pty.received();
    testing::KittyReading read = testing::read_kitty(sent, sent.find("\x1b_Ga=T"));
    ASSERT_EQ(read.faults, "") << c.name;
    ASSERT_TRUE(read.picture) << c.name;
    EXPECT_EQ(read.picture->width(), c.width) << c.name;
    EXPECT_EQ(read.picture->height(), c.height) << c.name;
    // The image is deleted when the terminal is given back.
    EXPECT_NE(sent.find("\x1b_Ga=d,d=I,i=1", sent.find("\x1b_Ga=T")), std::string::npos) << c.name;
  }
}

// A pixel image carries no text: what --record writes is the text read back from the screen.
TEST(LiveGraphics, TheRecordingOfAKittyScreenIsItsText) {
  const std::filesystem::path cast =
      std::filesystem::temp_directory_path() /
      ("pcscreen_live_graphics_" + std::to_string(::getpid()) + ".cast");
  testing::PseudoTerminal pty(80, 30);
  pty.start([&cast] {
    LiveRunOptions options;
    options.record = cast;
    return run_live_in_terminal(picture_in_pixels, options, std::cerr);
  });
  ASSERT_TRUE(pty.wait_for("\x1b[c", 10s));
  pty.send("\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;22c");
  ASSERT_TRUE(pty.wait_for("m=0;", 10s));
  pty.send("q");
  ASSERT_TRUE(pty.finish(10s));
  std::ifstream in(cast);
  std::stringstream recorded;
  recorded << in.rdbuf();
  std::filesystem::remove(cast);
  const std::string text = recorded.str();
  EXPECT_NE(text.find("A picture in pixels"), std::string::npos) << text.substr(0, 400);
  EXPECT_EQ(text.find("\\u001b_Ga=T"), std::string::npos);  // no image
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
