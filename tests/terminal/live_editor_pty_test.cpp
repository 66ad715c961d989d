// SPDX-License-Identifier: MIT
// The editor live in a pseudo-terminal never goes deaf to the keyboard: whatever the mouse
// did (a button held and never let go, typing before the release, a flood of reports), Alt+X
// reaches the quit path and the run ends.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "apps/edit/edit_app.hpp"
#include "frontend/terminal/live_terminal.hpp"
#include "pseudo_terminal.hpp"

namespace pcscreen::frontend::terminal {
namespace {

using namespace std::chrono_literals;
using testing::PseudoTerminal;

// SGR mouse reports: column and row of the terminal from 1, a button (0 left, 1 middle,
// 2 right, 32 added for motion), pressed (M) or released (m).
std::string report(int button, int col, int row, bool press) {
  return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         (press ? "M" : "m");
}

std::string flood(unsigned seed, int reports) {
  std::mt19937 random(seed);
  std::string bytes;
  for (int i = 0; i < reports; ++i) {
    const int kind = static_cast<int>(random() % 3);
    const int button = static_cast<int>(random() % 3) + (kind == 2 ? 32 : 0);
    // Over the text, below the menu bar.
    bytes += report(button, 1 + static_cast<int>(random() % 80),
                    2 + static_cast<int>(random() % 22), kind != 1);
  }
  for (int button = 0; button < 3; ++button)
    bytes += report(button, 5, 5, false);
  return bytes;
}

std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(LiveEditor, AltXQuitsWhateverTheMouseDid) {
  struct Case {
    std::string what;
    std::vector<std::string> steps;  // written one after another, 200 ms apart
    std::string saved;
  };
  std::vector<Case> cases = {
      {"a press never released", {report(0, 2, 2, true), "\x1bx"}, "alpha\n"},
      {"typing before the release",
       {report(0, 1, 2, true), "zz", report(0, 1, 2, false), "\x1bx", "y"},
       "zzalpha\n"},
      {"a drag, then Esc and typing",
       {report(0, 1, 2, true), report(32, 3, 2, true), "\x1b[27u", "q", "\x1bx", "y"},
       "alqpha\n"},
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    cases.push_back({"a flood of reports, seed " + std::to_string(seed),
                     {flood(seed, 291), "\x1bx", "n"},
                     "alpha\n"});
  }
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("pcscreen_live_editor_" + std::to_string(::getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file) << "alpha\n";
    PseudoTerminal pty;
    pty.start([&] {
      LiveRunOptions options;
      options.machine.mouse_buttons = 3;
      options.command = "pcscreen edit";
      return run_live_in_terminal(apps::edit::editor_application({file.string(), ""}), options,
                                  std::cerr);
    });
    ASSERT_TRUE(pty.wait_for("alpha", 10s));
    for (const std::string& step : c.steps) {
      pty.read_until_quiet(200ms, 2s);
      pty.send(step);
    }
    const std::optional<int> status = pty.finish(15s);
    ASSERT_TRUE(status.has_value()) << "the editor did not quit";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(file_text(file), c.saved);
  }
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
