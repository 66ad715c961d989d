// SPDX-License-Identifier: MIT
// `pcscreen edit` on the command line: headless from a key script, and its refusals.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

// Drives `pcscreen edit` without a terminal by giving it a key script, then checks what it leaves
// behind: the edited file, the screen dump, the picture and the saved keys. A second group of
// command lines must be refused with a status and a reason. The fixture gives a test its own
// folder, named after the test and the process, and removes it at the end; file() puts input there
// and read() fetches results for exact comparison.
class EditCommandCli : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("pcscreen_edit_cli_" +
               std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Replaces a file that is already there. The loop over the views relies on this: the first round
  // leaves "first!" in t.txt, and the second must start from "first" again. The stream is a
  // temporary, closed at the end of its statement, so the bytes are written before the path is
  // returned.
  std::string file(const std::string& name, const std::string& bytes) {
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  // A file that cannot be opened reads as an empty string, so a missing result shows up as a
  // failed comparison.
  std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  std::filesystem::path folder_;
};

// In the text view and in the graphics view (whose text is read back from the dots), the
// dump shows the editor's last screen.
TEST_F(EditCommandCli, RunsHeadlessFromAKeyScriptAndShowsTheLastScreen) {
  struct View {
    std::vector<std::string> options;
    int width, height;
  };
  for (const View& view : {View{{}, 720, 400}, View{{"--options", "G"}, 640, 480}}) {
    const std::string text = file("t.txt", "first\n");
    // End puts the cursor after "first", "!" is typed there, F2 saves, and Alt+F opens the File
    // menu. The script stops with the menu still open, so the last screen shows it.
    const std::string keys =
        file("k.keys", "# edit and save\nkey End\ntext !\nkey F2\nkey Alt+F\n");
    const std::string png = (folder_ / "shot.png").string();
    const std::string saved = (folder_ / "copy.keys").string();
    std::vector<std::string> args = {"edit", text,     "--script", keys,          "--png",
                                     png,    "--text", "-",        "--save-keys", saved};
    args.insert(args.end(), view.options.begin(), view.options.end());
    const CliRun result = run(args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read(text), "first!\n");
    EXPECT_NE(result.out.find("Open..."), std::string::npos) << result.out;  // the File menu
    // "first" has five letters, so End leaves the cursor in column 6 and the "!" moves it to 7.
    EXPECT_NE(result.out.find("Ln 1, Col 7"), std::string::npos) << result.out;
    EXPECT_EQ(result.err.find("no text"), std::string::npos) << result.err;
    const RgbImage image = read_png(png);
    EXPECT_EQ(image.width(), view.width);
    EXPECT_EQ(image.height(), view.height);
    // The saved keys hold the script's events in order, without its comment line.
    EXPECT_EQ(read(saved), "key End\ntext !\nkey F2\nkey Alt+F\n");
  }
}

TEST_F(EditCommandCli, TheExitStatusIsTheEditorsWhenItExits) {
  // Here the editor is ended by its own key, while the script above runs out with the editor still
  // open. The file it is given does not exist, which must not count as a failure.
  const std::string keys = file("q.keys", "key Alt+X\n");
  const CliRun result =
      run({"edit", (folder_ / "none.txt").string(), "--script", keys, "--text", "-"});
  EXPECT_EQ(result.status, 0) << result.err;
}

struct Refusal {
  std::vector<std::string> args;
  int status;
  const char* message;
};

TEST_F(EditCommandCli, RefusesWhatItCannotDoWithAReason) {
  const std::string bad = file("bad.keys", "key F2\npress F3\n");
  const std::string keys = file("ok.keys", "key F2\n");
  // The cases about rows and option letters carry a valid script, so that the fault being tested
  // is the only one in the command line. The bad script starts with a good line, to show that the
  // message counts lines and names the second.
  for (const Refusal& r :
       {Refusal{{"edit", "x.txt", "--window", "--script", keys}, 2, "give one of them"},
        Refusal{{"edit", "x.txt", "--png", "a.png"}, 2, "add --keys or --script"},
        Refusal{{"edit", "x.txt", "--script", bad}, 2, "line 2: unknown event 'press'"},
        Refusal{{"edit", "x.txt", "--script", (folder_ / "missing.keys").string()},
                2,
                "No such file or directory"},
        Refusal{{"edit", "x.txt", "--keys", "Down Bogus"}, 2, "unknown key name \"Bogus\""},
        Refusal{{"edit", "x.txt", "--adapter", "cga", "--rows", "50", "--script", keys},
                2,
                "--rows 50"},
        Refusal{
            {"edit", "x.txt", "--options", "Q", "--script", keys}, 2, "'Q' is not an option"}}) {
    const CliRun result = run(r.args);
    EXPECT_EQ(result.status, r.status) << r.args.back() << ": " << result.err;
    EXPECT_NE(result.err.find(r.message), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace pcscreen::frontend
