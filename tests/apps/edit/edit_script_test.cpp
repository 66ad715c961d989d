// SPDX-License-Identifier: MIT
// The editor run headless from key scripts, as a user works it: the saved bytes, the screen's
// text and the status line are checked.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "edit_fixture.hpp"

namespace pcscreen::apps::edit {
namespace {

using testing::EditRun;
using testing::read_bytes;
using testing::run_editor;
using testing::TempFolder;
using testing::write_bytes;

std::string row_of(const std::string& screen, int row) {
  std::size_t start = 0;
  for (int r = 0; r < row; ++r)
    start = screen.find('\n', start) + 1;
  return screen.substr(start, screen.find('\n', start) - start);
}

TEST(EditScript, TypesSelectsCutsPastesFindsAndSaves) {
  TempFolder folder;
  const std::string file = folder.file("notes.txt");
  write_bytes(file, "alpha beta gamma\ndelta epsilon\nzeta\n");
  const EditRun run = run_editor(file,
                                 // Select "alpha " with Shift+Ctrl+Right and cut it.
                                 "key Ctrl+Shift+Right\nkey Shift+Del\n"
                                 // Find "zeta", go to the end of its line, paste.
                                 "key F5\ntext zeta\nkey Enter\nkey End\nkey Shift+Ins\n"
                                 // A new line typed after the last, then save.
                                 "key Ctrl+End\nkey Enter\ntext omega\nkey F2\n");
  EXPECT_TRUE(run.run.script_ended);
  EXPECT_EQ(read_bytes(file), "beta gamma\ndelta epsilon\nzetaalpha \nomega\n");
  const std::string screen = run.text();
  EXPECT_EQ(row_of(screen, 1), "beta gamma");
  EXPECT_EQ(row_of(screen, 3), "zetaalpha");
  EXPECT_EQ(row_of(screen, 4), "omega");
  const std::string status = row_of(screen, 24);
  EXPECT_NE(status.find("Ln 4, Col 6"), std::string::npos) << status;
  EXPECT_EQ(status.find("Modified"), std::string::npos) << status;
  EXPECT_NE(status.find("Saved"), std::string::npos) << status;
}

TEST(EditScript, CopyAndPasteSeveralLinesWithTheMouse) {
  TempFolder folder;
  const std::string file = folder.file("m.txt");
  write_bytes(file, "one\ntwo\nthree\n");
  // A drag from the start of "one" to the middle of "two" selects; Alt+C copies; a click at
  // the end of "three" places the cursor; Shift+Ins pastes.
  const EditRun run = run_editor(file,
                                 "move 0 1\ndown left\nmove 1 2\nmove 2 2\nup left\nkey Alt+C\n"
                                 "move 9 3\ndown left\nup left\nkey Shift+Ins\nkey F2\n");
  EXPECT_EQ(read_bytes(file), "one\ntwo\nthreeone\ntw\n");
}

TEST(EditScript, InsertOverwriteBackspaceDeleteTabAndWords) {
  TempFolder folder;
  const std::string file = folder.file("o.txt");
  write_bytes(file, "hello world\n");
  const EditRun run =
      run_editor(file,
                 "key Ins\ntext J\nkey Ins\nkey Ctrl+Right\nkey Del\nkey Tab\n"
                 "key End\nkey Backspace\nkey Home\nkey Right\nkey Enter\nkey F2\n");
  EXPECT_EQ(read_bytes(file), "J\nello \torl\n");
  EXPECT_EQ(row_of(run.text(), 2), "ello    orl");  // the Tab reaches column 8
}

TEST(EditScript, KeepsTheFilesFormatLineEndingsAndBytesTheCodePageLacks) {
  TempFolder folder;
  const std::string file = folder.file("w.txt");
  // CRLF lines, UTF-8 "é" (which the code page has) and "€" (which it has not), no final
  // line ending.
  const std::string original = "caf\xC3\xA9 \xE2\x82\xAC\r\nsecond";
  write_bytes(file, original);
  const EditRun run = run_editor(file, "key End\ntext !\nkey Backspace\nkey F2\n");
  EXPECT_EQ(read_bytes(file), original);
  // é is shown as the code page's é; the three bytes of € as their own glyphs.
  EXPECT_EQ(row_of(run.text(), 1), "caf\xC3\xA9 \xCE\x93\xC3\xA9\xC2\xBC");
}

TEST(EditScript, LongLinesScrollSideways) {
  TempFolder folder;
  const std::string file = folder.file("long.txt");
  std::string line;
  for (int i = 0; i < 30; ++i)
    line += "word" + std::to_string(i) + " ";
  write_bytes(file, line + "\n");
  const EditRun run = run_editor(file, "key End\n");
  const std::string shown = row_of(run.text(), 1);
  EXPECT_NE(shown.find("word29"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("word0 "), std::string::npos) << shown;
}

TEST(EditScript, ALargeFileIsEditedWhole) {
  TempFolder folder;
  const std::string file = folder.file("big.txt");
  // Far more than the emulated PC's 1 MiB of memory.
  std::string bytes;
  for (int i = 0; i < 200000; ++i)
    bytes += "line " + std::to_string(i) + " of a large file\n";
  ASSERT_GT(bytes.size(), 4u << 20);
  write_bytes(file, bytes);
  const EditRun run = run_editor(file, "key Ctrl+End\ntext !\nkey F2\n");
  const std::string saved = read_bytes(file);
  ASSERT_EQ(saved.size(), bytes.size() + 1);
  EXPECT_EQ(saved.substr(saved.size() - 29), "line 199999 of a large file!\n");
}

TEST(EditScript, GoToLineAndFindAgain) {
  TempFolder folder;
  const std::string file = folder.file("g.txt");
  write_bytes(file, "x\nfind me\nx\nfind me\nx\n");
  const EditRun run = run_editor(file,
                                 "key F6\ntext 3\nkey Enter\nkey F5\ntext FIND\nkey Enter\nkey F3\n"
                                 "text ?\nkey F2\n");
  // From line 3 the search finds line 4; finding again wraps round to line 2, and the typed
  // character takes the place of the match.
  EXPECT_EQ(read_bytes(file), "x\n? me\nx\nfind me\nx\n");
}

TEST(EditScript, ANewFileIsMadeWhenSaved) {
  TempFolder folder;
  const std::string file = folder.file("new.txt");
  const EditRun run = run_editor(file, "text fresh\nkey F2\nkey Alt+X\n");
  EXPECT_EQ(run.run.exit_status, 0);
  EXPECT_EQ(read_bytes(file), "fresh\n");
}

TEST(EditScript, ExitAsksAboutUnsavedChanges) {
  TempFolder folder;
  const std::string file = folder.file("q.txt");
  write_bytes(file, "keep\n");
  struct Case {
    const char* script;
    bool exits;
    const char* saved;
  };
  for (const Case& c : {Case{"text x\nkey Alt+X\nkey Esc\n", false, "keep\n"},
                        Case{"text x\nkey Alt+X\nkey n\n", true, "keep\n"},
                        Case{"text x\nkey Alt+X\nkey y\n", true, "xkeep\n"},
                        Case{"text x\nkey Ctrl+Break\nkey Esc\n", false, "keep\n"},
                        Case{"text x\nkey Ctrl+Break\nkey y\n", true, "xkeep\n"}}) {
    write_bytes(file, "keep\n");
    const EditRun run = run_editor(file, c.script);
    EXPECT_EQ(run.run.exit_status.has_value(), c.exits) << c.script;
    EXPECT_EQ(read_bytes(file), c.saved) << c.script;
    if (!c.exits) {
      EXPECT_NE(run.text().find("Modified"), std::string::npos) << c.script;
    }
  }
}

// A random flood of mouse reports over the text, as a terminal sends when a user scrubs:
// moves, presses and releases of every button in any order.
std::string mouse_flood(unsigned seed, int events) {
  std::mt19937 random(seed);
  const char* buttons[] = {"left", "right", "middle"};
  std::string script;
  for (int i = 0; i < events; ++i) {
    switch (random() % 3) {
      case 0:
        script += "move " + std::to_string(random() % 80) + " " + std::to_string(1 + random() % 23);
        break;
      case 1:
        script += std::string("down ") + buttons[random() % 3];
        break;
      default:
        script += std::string("up ") + buttons[random() % 3];
        break;
    }
    script += "\n";
  }
  return script;
}

TEST(EditScript, NoDragKeepsTheKeyboardFromTheEditor) {
  TempFolder folder;
  const std::string file = folder.file("d.txt");
  struct Case {
    std::string what;
    std::string script;
    const char* saved;
  };
  std::vector<Case> cases = {
      {"a drag never released, then Alt+X", "move 0 1\ndown left\nmove 2 1\nkey Alt+X\n",
       "alpha\n"},
      {"typing before the release", "move 0 1\ndown left\ntext zz\nup left\nkey Alt+X\nkey y\n",
       "zzalpha\n"},
      {"Esc during a drag", "move 1 1\ndown left\nmove 3 1\nkey Esc\ntext q\nkey Alt+X\nkey y\n",
       "alpqha\n"},
      {"a selection dragged, then typed over",
       "move 0 1\ndown left\nmove 2 1\ntext Q\nup left\nkey Alt+X\nkey y\n", "Qpha\n"},
  };
  for (unsigned seed = 1; seed <= 5; ++seed) {
    cases.push_back(
        {"a flood of mouse reports, seed " + std::to_string(seed),
         mouse_flood(seed, 291) + "up left\nup right\nup middle\nkey Esc\nkey Alt+X\nkey n\n",
         "alpha\n"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(file, "alpha\n");
    const EditRun run = run_editor(file, c.script);
    EXPECT_TRUE(run.run.exit_status.has_value());
    EXPECT_EQ(read_bytes(file), c.saved);
  }
}

TEST(EditScript, OpenAnotherFileAndSaveItUnderANewName) {
  TempFolder folder;
  const std::string first = folder.file("first.txt");
  const std::string second = folder.file("second.txt");
  const std::string copy = folder.file("copy.txt");
  write_bytes(first, "one\n");
  write_bytes(second, "two\n");
  // Changed, then F4: the question about the changes (No), the name, the other file.
  // Save as: the field holds the current name; Backspace it away, type the new one.
  std::string script =
      "text x\nkey F4\nkey n\ntext " + second + "\nkey Enter\nkey End\ntext !\nkey Alt+F\nkey a\n";
  for (std::size_t i = 0; i < second.size(); ++i)
    script += "key Backspace\n";
  script += "text " + copy + "\nkey Enter\n";
  const EditRun saved = run_editor(first, script);
  EXPECT_EQ(read_bytes(first), "one\n") << "its changes were dropped";
  EXPECT_EQ(read_bytes(second), "two\n");
  EXPECT_EQ(read_bytes(copy), "two!\n");
  EXPECT_EQ(saved.app->document().path, copy);
  EXPECT_FALSE(saved.app->document().modified);
}

TEST(EditScript, TheWheelScrollsTheText) {
  TempFolder folder;
  const std::string file = folder.file("w.txt");
  std::string text;
  for (int i = 1; i <= 80; ++i)
    text += "row " + std::to_string(i) + "\n";
  write_bytes(file, text);
  const std::string screen = run_editor(file, "wheel 12\n").text();
  EXPECT_EQ(screen.find("row 1\n"), std::string::npos) << screen;
  EXPECT_NE(screen.find("row 37\n"), std::string::npos) << screen;
  const std::string back = run_editor(file, "wheel 12\nwheel -12\n").text();
  EXPECT_NE(back.find("row 14\n"), std::string::npos) << back;
}

TEST(EditScript, TheMousePointerHidesWhileTyping) {
  TempFolder folder;
  const std::string file = folder.file("p.txt");
  write_bytes(file, "x\n");
  const auto attribute_at = [](const EditRun& run, int col, int row) {
    return run.session->machine().text_cell(col, row) >> 8;
  };
  const EditRun pointing = run_editor(file, "move 40 10\n");
  const EditRun typing = run_editor(file, "move 40 10\ntext a\n");
  const EditRun plain = run_editor(file, "");
  EXPECT_NE(attribute_at(pointing, 40, 10), attribute_at(plain, 40, 10)) << "the pointer shows";
  EXPECT_EQ(attribute_at(typing, 40, 10), attribute_at(plain, 40, 10)) << "and hides on a key";
}

TEST(EditScript, AClickPicksAMenuItem) {
  TempFolder folder;
  const std::string file = folder.file("c.txt");
  write_bytes(file, "pick me\n");
  // The Edit menu by its title, then "Select all" (its fifth row) by a click, then cut.
  const EditRun run = run_editor(file,
                                 "move 8 0\ndown left\nup left\nmove 8 5\ndown left\nup left\n"
                                 "key Shift+Del\nkey F2\n");
  EXPECT_EQ(read_bytes(file), "\n");
}

TEST(EditScript, ADriverThatCannotStartEndsTheRunWithTheReason) {
  host::Session session(testing::editor_machine());
  session.host().fail_alloc_call(1);
  EditorApp app(EditOptions{"", ""});
  const live::HeadlessRun run = live::run_headless(session, std::ref(app), {});
  EXPECT_EQ(run.exit_status, 1);
  ASSERT_EQ(app.errors().size(), 1u);
  EXPECT_NE(app.errors()[0].find("FN_INIT could not obtain 1 of the two screen images"),
            std::string::npos)
      << app.errors()[0];
}

}  // namespace
}  // namespace pcscreen::apps::edit
