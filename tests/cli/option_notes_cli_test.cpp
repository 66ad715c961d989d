// SPDX-License-Identifier: MIT
// Start-up option letters the chosen adapter cannot act on: the command says so on stderr, one
// note per letter, and goes on with the run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.hpp"
#include "frontend/cli/cli_app.hpp"

namespace pcscreen::frontend {
namespace {

using test::CliRun;
using test::run;

struct NoteCase {
  const char* adapter;
  const char* letters;
  std::vector<std::string> notes;  // the fragments each note line must hold, in order
};

void PrintTo(const NoteCase& c, std::ostream* os) {
  *os << "--adapter " << c.adapter << " --options " << c.letters;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

const std::vector<NoteCase> kNoteCases = {
    {"vga", "G", {}},  // mode 12h: the text is read back from the dots
    {"vga-mono", "g", {}},
    {"cga", "F", {}},
    {"vga", "PM", {}},
    {"mda", "G", {"--options G: the mda has no 640 x 480 graphics mode"}},
    {"ega", "gP", {"--options G: the ega has no 640 x 480"}},
    {"mcga", "G", {"--options G: the mcga has no 640 x 480"}},
    {"vga", "F", {"--options F: retrace-only writes are for a CGA; the vga"}},
    {"ega-cga", "f", {"--options F: retrace-only writes are for a CGA; the ega-cga"}},
    {"hercules", "FG", {"--options G: the hercules", "--options F: retrace-only writes"}},
};

class OptionNotes : public testing::TestWithParam<NoteCase> {};

// Every note is one line naming the command, and the run is the one it would be without the
// letter: the demo still prints its 25 rows and succeeds.
TEST_P(OptionNotes, TheDemoNotesEachLetterItPassesOverAndGoesOn) {
  const NoteCase c = GetParam();
  const CliRun r =
      run({"demo", "--no-png", "--text", "--adapter", c.adapter, "--options", c.letters});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = lines_of(r.err);
  EXPECT_TRUE(r.out.starts_with(" File  Edit")) << r.out;
  ASSERT_EQ(lines.size(), c.notes.size()) << r.err;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    EXPECT_TRUE(lines[k].starts_with("pcscreen demo: ")) << lines[k];
    EXPECT_NE(lines[k].find(c.notes[k]), std::string::npos) << lines[k];
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, OptionNotes, testing::ValuesIn(kNoteCases));

// The editor, whose options are the PC's options that `run` shares, notes the same letters.
TEST(OptionNotesOfTheEditor, AreNotedAndTheHeadlessRunGoesOn) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                       ("pcscreen_option_notes_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::string keys = (folder / "quit.keys").string();
  std::ofstream(keys) << "key Alt+X\n";
  for (const NoteCase& c : kNoteCases) {
    const CliRun r = run({"edit", (folder / "none.txt").string(), "--adapter", c.adapter,
                          "--options", c.letters, "--script", keys});
    EXPECT_EQ(r.status, 0) << c.adapter << " " << c.letters << ": " << r.err;
    const std::vector<std::string> lines = lines_of(r.err);
    ASSERT_EQ(lines.size(), c.notes.size()) << c.adapter << " " << c.letters << ": " << r.err;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      EXPECT_TRUE(lines[k].starts_with("pcscreen edit: ")) << lines[k];
      EXPECT_NE(lines[k].find(c.notes[k]), std::string::npos) << lines[k];
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace pcscreen::frontend
