// SPDX-License-Identifier: MIT
#include "apps/edit/document/text_editor.hpp"

#include <gtest/gtest.h>

#include "apps/edit/view/line_layout.hpp"

namespace pcscreen::apps::edit {
namespace {

// Drives a text editor directly, with no screen or keys, on documents built from short literals.
// Each test places the cursor, applies motions or edits, and checks the cursor, the selection or
// the document's lines. The editor works on the document it was given and not on a copy: the tests
// read the edits back from the document, which must therefore outlive the editor.
Line line(const char* text) {
  Line out;
  for (const char* p = text; *p != 0; ++p)
    out += static_cast<Glyph>(static_cast<unsigned char>(*p));
  return out;
}

// Only the text is set; the other fields keep their defaults.
Document document_of(std::vector<const char*> lines) {
  Document document;
  std::vector<Line> text;
  for (const char* l : lines)
    text.push_back(line(l));
  document.text = TextBuffer(std::move(text));
  return document;
}

struct WordCase {
  std::size_t from;
  Motion motion;
  TextPosition to;
};

TEST(TextEditor, WordMotionsStopAtWordStartsAndCrossLines) {
  Document document = document_of({"int main(void) {", "  return 0;"});
  TextEditor editor(document);
  for (const WordCase& c :
       {WordCase{0, Motion::kWordRight, {0, 4}}, WordCase{4, Motion::kWordRight, {0, 9}},
        WordCase{9, Motion::kWordRight, {0, 16}}, WordCase{16, Motion::kWordRight, {1, 0}},
        WordCase{9, Motion::kWordLeft, {0, 4}}, WordCase{6, Motion::kWordLeft, {0, 4}},
        WordCase{0, Motion::kWordLeft, {0, 0}}}) {
    editor.place({0, c.from}, false);
    editor.move(c.motion, false);
    EXPECT_EQ(editor.cursor(), c.to) << c.from;
  }
  editor.place({1, 0}, false);
  editor.move(Motion::kWordLeft, false);
  EXPECT_EQ(editor.cursor(), (TextPosition{0, 16}));
}

TEST(TextEditor, UpAndDownKeepTheScreenColumnAcrossShortLinesAndTabs) {
  Document document = document_of({"0123456789", "ab", "\tx", "0123456789"});
  TextEditor editor(document);
  // Column 9 is the one to keep. The line "ab" can only offer its end, 2, yet the last line gets
  // the cursor back at 9.
  editor.place({0, 9}, false);
  editor.move(Motion::kDown, false);
  EXPECT_EQ(editor.cursor(), (TextPosition{1, 2}));
  editor.move(Motion::kDown, false);
  EXPECT_EQ(editor.cursor(), (TextPosition{2, 2})) << "past the Tab, which reaches column 8";
  editor.move(Motion::kDown, false);
  EXPECT_EQ(editor.cursor(), (TextPosition{3, 9}));
  EXPECT_EQ(column_of(document.text.line(2), 1), 8u);
  // Column 5 falls inside the Tab, which covers columns 0 to 7, so the index is that of the Tab
  // itself.
  EXPECT_EQ(index_at_column(document.text.line(2), 5), 0u);
}

TEST(TextEditor, SelectionsAcrossLinesAreCutAndPastedWhole) {
  Document document = document_of({"alpha", "beta", "gamma"});
  TextEditor editor(document);
  editor.place({0, 2}, false);
  editor.move(Motion::kDown, true);
  editor.move(Motion::kDown, true);
  // Read before the deletion, which removes the selected text from the document.
  const std::vector<Line> cut = editor.selected_text();
  ASSERT_EQ(cut, (std::vector<Line>{line("pha"), line("beta"), line("ga")}));
  editor.delete_selection();
  // What is left of the first and last lines, "al" and "mma", is joined into one.
  EXPECT_EQ(document.text.lines(), (std::vector<Line>{line("almma")}));
  editor.move(Motion::kEnd, false);
  editor.paste(cut);
  EXPECT_EQ(document.text.lines(), (std::vector<Line>{line("almmapha"), line("beta"), line("ga")}));
  // The cursor ends after the last pasted line, "ga", not where the paste began.
  EXPECT_EQ(editor.cursor(), (TextPosition{2, 2}));
  EXPECT_TRUE(document.modified);
}

TEST(TextEditor, BackspaceAndDeleteJoinLinesAndOverwriteReplaces) {
  Document document = document_of({"ab", "cd"});
  TextEditor editor(document);
  editor.place({1, 0}, false);
  editor.backspace();
  EXPECT_EQ(document.text.lines(), (std::vector<Line>{line("abcd")}));
  EXPECT_EQ(editor.cursor(), (TextPosition{0, 2}));
  editor.toggle_overwrite();
  // X and Y replace "c" and "d"; Z finds the line at its end and is added.
  editor.type(u'X');
  editor.type(u'Y');
  editor.type(u'Z');
  EXPECT_EQ(document.text.lines(), (std::vector<Line>{line("abXYZ")}));
  editor.place({0, 0}, false);
  editor.delete_forward();
  editor.move(Motion::kTextEnd, false);
  editor.delete_forward();  // nothing after the end
  EXPECT_EQ(document.text.lines(), (std::vector<Line>{line("bXYZ")}));
}

TEST(TextEditor, FindIgnoresCaseWrapsRoundAndReportsAbsence) {
  Document document = document_of({"Needle one", "hay", "needle two"});
  TextEditor editor(document);
  editor.place({1, 1}, false);
  ASSERT_TRUE(editor.find(line("NEEDLE")));
  EXPECT_EQ(editor.selection().first, (TextPosition{2, 0}));
  ASSERT_TRUE(editor.find(line("needle")));
  EXPECT_EQ(editor.selection().first, (TextPosition{0, 0})) << "round past the end";
  ASSERT_TRUE(editor.find(line("needle")));
  EXPECT_EQ(editor.selection().first, (TextPosition{2, 0}));
  EXPECT_FALSE(editor.find(line("thread")));
  Document single = document_of({"only one"});
  TextEditor alone(single);
  ASSERT_TRUE(alone.find(line("one")));
  // The wrapped search must include the place it started from, or a lone match would be found only
  // once.
  ASSERT_TRUE(alone.find(line("one"))) << "the only match is found again";
  EXPECT_EQ(alone.selection().first, (TextPosition{0, 5}));
}

}  // namespace
}  // namespace pcscreen::apps::edit
