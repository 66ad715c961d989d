// SPDX-License-Identifier: MIT
// Random key scripts (seeded, so every run is the same) never crash the editor, never leave
// the display different from what a full redraw gives, and never lose text: after any script
// the document saved and opened again is the same document.
#include <gtest/gtest.h>

#include <random>

#include "apps/edit/document/document_files.hpp"
#include "edit_fixture.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::EditRun;
using testing::run_editor;
using testing::same_screen;
using testing::TempFolder;
using testing::write_bytes;

// Builds a key script from a seed, plays it through the editor on a small temporary file, and
// checks the finished run. The script must end with no exception and no host error, the display
// must equal itself after a forced repaint, and the document must survive a save and a reopening.
// The last two checks use the session and the document that the run still holds once the script is
// over. The checks on the run, the display and the lines print the script, so a failing one can be
// replayed.
constexpr int kEventsPerScript = 80;

// What a user does, one line or a few of a key script each.
const std::vector<std::string> kActions = {"text ab",
                                           "text x y",
                                           "text \\xE9\\xC4",
                                           "text \\t",
                                           "key Enter",
                                           "key Backspace",
                                           "key Del",
                                           "key Left",
                                           "key Right",
                                           "key Up",
                                           "key Down",
                                           "key Home",
                                           "key End",
                                           "key PgUp",
                                           "key PgDn",
                                           "key Ctrl+Left",
                                           "key Ctrl+Right",
                                           "key Ctrl+Home",
                                           "key Ctrl+End",
                                           "key Shift+Left",
                                           "key Shift+Right",
                                           "key Shift+Up",
                                           "key Shift+Down",
                                           "key Shift+End",
                                           "key Ctrl+Shift+Left",
                                           "key Shift+Del",
                                           "key Shift+Ins",
                                           "key Alt+C",
                                           "key Ins",
                                           "key Esc",
                                           "key F3",
                                           "key F10\nkey Right\nkey Esc",
                                           "key Alt+E\nkey Down\nkey Enter",
                                           "key F5\ntext a\nkey Enter",
                                           "key F6\ntext 3\nkey Enter",
                                           "key F1\nkey Esc",
                                           "wheel 1",
                                           "wheel -1",
                                           "pause 4",
                                           "key Ctrl+Backspace"};

// Adds up kEventsPerScript picks, each ending in a newline. One pick may be several lines, so a
// script is usually longer than 80 lines.
std::string random_script(unsigned seed) {
  std::mt19937 random(seed);
  // Both ends are included, so there are three picks past the table. With its 40 actions the range
  // is 0 to 42: 40 is a drag, 41 and 42 are plain clicks.
  std::uniform_int_distribution<std::size_t> action(0, kActions.size() + 2);
  std::uniform_int_distribution<int> col(0, 79);
  // Rows 0 and 24 are left out, so the mouse never presses there.
  std::uniform_int_distribution<int> row(1, 23);
  std::string script;
  for (int i = 0; i < kEventsPerScript; ++i) {
    const std::size_t pick = action(random);
    if (pick < kActions.size()) {
      script += kActions[pick] + "\n";
    } else {
      // A click or a drag in the text area.
      script += "move " + std::to_string(col(random)) + " " + std::to_string(row(random)) +
                "\ndown left\n";
      // Only this one pick moves the mouse again between press and release, which makes the click
      // a drag.
      if (pick == kActions.size()) {
        script += "move " + std::to_string(col(random)) + " " + std::to_string(row(random)) + "\n";
      }
      // The button goes up within the same pick, so no later key or click starts with it still
      // held.
      script += "up left\n";
    }
  }
  return script;
}

class RandomScripts : public ::testing::TestWithParam<unsigned> {};

TEST_P(RandomScripts, NeverCrashNeverLeaveAStaleScreenNeverLoseText) {
  const unsigned seed = GetParam();
  TempFolder folder;
  const std::string file = folder.file("random.txt");
  write_bytes(file, "first line of the text\n\tindented\nlast\n");
  const std::string script = random_script(seed);
  // Of the seeds 1 to 30, six (5, 10 and so on up to 30) run with this option, the others with
  // none.
  const std::string options = seed % 5 == 0 ? "G" : "";
  EditRun run;
  // The run is declared outside the assertion because the macro puts its statement in a block of
  // its own, and the checks below need the result.
  ASSERT_NO_THROW(run = run_editor(file, script, options)) << script;
  // Fatal, since the state after half a script would say nothing about the checks that follow.
  ASSERT_TRUE(run.run.script_ended) << script;
  EXPECT_TRUE(run.session->host().errors().empty()) << script;

  // The display against a full redraw of the driver's shadow image.
  host::Client& client = run.session->client();
  // The cursor is hidden before each of the two pictures, so it cannot count as a difference
  // between them.
  client.hide_cursor();
  // Taken before the invalidate: once the repaint is flushed, a stale cell could no longer be
  // seen.
  const frontend::ScreenPicture shown = run.picture();
  client.invalidate();
  client.flush();
  client.hide_cursor();
  EXPECT_TRUE(same_screen(shown, run.picture())) << script;

  // Saved and opened again, the document is the same.
  Document copy = run.app->document();
  // A new path keeps the save off the file that the run opened.
  copy.path = folder.file("saved.txt");
  ASSERT_FALSE(save_document(copy).has_value());
  const OpenedDocument reopened = open_document(copy.path);
  ASSERT_FALSE(reopened.error.has_value());
  // Only the lines are compared, against the document still in the editor and not against the
  // file's first contents.
  EXPECT_EQ(reopened.document.text.lines(), run.app->document().text.lines()) << script;
}

// The upper end is not included: seeds 1 to 30.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomScripts, ::testing::Range(1u, 31u));

}  // namespace
}  // namespace pcscreen::apps::edit
