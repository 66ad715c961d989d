// SPDX-License-Identifier: MIT
// Which characters a word motion takes for part of a word: letters and digits, the underscore,
// the code page's accented letters (80h-AFh) and Greek letters and signs (E0h-EFh); not the
// punctuation beside them, the box drawing between them, or the signs after them.
#include <gtest/gtest.h>

#include "apps/edit/document/text_editor.hpp"

namespace pcscreen::apps::edit {
namespace {

struct GlyphCase {
  unsigned char code;
  bool in_words;
};

TEST(WordGlyphs, AreLettersDigitsTheUnderscoreAndTheCodePagesLetters) {
  const GlyphCase cases[] = {
      {'a', true},   {'Z', true},   {'0', true},   {'9', true},   {'_', true},   {'-', false},
      {'/', false},  {':', false},  {'@', false},  {'[', false},  {'`', false},  {'{', false},
      {0x7F, false}, {0x80, true},  {0xAF, true},  {0xB0, false}, {0xDF, false}, {0xE0, true},
      {0xEF, true},  {0xF0, false}, {0xFE, false},
  };
  for (const GlyphCase& c : cases) {
    // "x", the character, "x y": a word motion from the start goes to the next word, "y" when
    // the character is part of the first, else the "x" after it.
    Line line;
    for (const unsigned char code :
         {static_cast<unsigned char>('x'), c.code, static_cast<unsigned char>('x'),
          static_cast<unsigned char>(' '), static_cast<unsigned char>('y')})
      line += static_cast<Glyph>(code);
    Document document;
    document.text = TextBuffer(std::vector<Line>{line});
    TextEditor editor(document);
    editor.place({0, 0}, false);
    editor.move(Motion::kWordRight, false);
    EXPECT_EQ(editor.cursor().index, c.in_words ? 4u : 2u) << std::hex << int{c.code};
  }
}

}  // namespace
}  // namespace pcscreen::apps::edit
