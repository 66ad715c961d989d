// SPDX-License-Identifier: MIT
#include "apps/edit/document/text_buffer.hpp"

#include <gtest/gtest.h>

#include <random>

namespace pcscreen::apps::edit {
namespace {

// The text as plain lines, edited the obvious way: what the packed buffer must always equal.
struct PlainText {
  std::vector<Line> lines{Line{}};

  TextPosition clamp(TextPosition at) const {
    at.line = std::min(at.line, lines.size() - 1);
    at.index = std::min(at.index, lines[at.line].size());
    return at;
  }
  void insert(TextPosition at, Glyph glyph) {
    at = clamp(at);
    lines[at.line].insert(at.index, 1, glyph);
  }
  void split(TextPosition at) {
    at = clamp(at);
    Line rest = lines[at.line].substr(at.index);
    lines[at.line].erase(at.index);
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at.line) + 1, rest);
  }
  void erase(TextPosition from, TextPosition to) {
    from = clamp(from);
    to = clamp(to);
    if (to < from) std::swap(from, to);
    Line joined = lines[from.line].substr(0, from.index) + lines[to.line].substr(to.index);
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from.line) + 1,
                lines.begin() + static_cast<std::ptrdiff_t>(to.line) + 1);
    lines[from.line] = joined;
  }
};

Line random_line(std::mt19937& random, std::size_t longest) {
  Line line(random() % (longest + 1), u'a');
  for (Glyph& glyph : line) {
    // Now and then a raw byte of a UTF-8 file, which the packing must keep marked.
    glyph = random() % 7 == 0 ? static_cast<Glyph>(kRawByte | (0x80 + random() % 0x80))
                              : static_cast<Glyph>(random() % 0x100);
  }
  return line;
}

TextPosition random_place(std::mt19937& random, const PlainText& text) {
  const std::size_t line = random() % (text.lines.size() + 1);  // one past the end, clamped
  return {line, random() % 40};
}

// Random edits on blocks far smaller than the real ones, so that lines move between blocks,
// blocks split, empty and go on every step; after each edit every line must be as in the
// plain text, and each kind of read (line, size, copy, the whole text) must agree with it.
class PackedEdits : public ::testing::TestWithParam<std::size_t> {};

TEST_P(PackedEdits, KeepTheSameLinesAsPlainEdits) {
  const std::size_t block_bytes = GetParam();
  std::mt19937 random(static_cast<unsigned>(block_bytes) * 7919u);
  PlainText plain;
  for (int n = 0; n < 30; ++n)
    plain.lines.push_back(random_line(random, 12));
  TextBuffer packed(plain.lines, block_bytes);

  for (int step = 0; step < 1500; ++step) {
    const TextPosition at = random_place(random, plain);
    switch (random() % 6) {
      case 0:
      case 1: {
        const auto glyph = static_cast<Glyph>(random() % 0x100);
        plain.insert(at, glyph);
        packed.insert(at, glyph);
        break;
      }
      case 2:
        plain.split(at);
        packed.split_line(at);
        break;
      case 3: {
        const TextPosition to = random_place(random, plain);
        plain.erase(at, to);
        packed.erase(at, to);
        break;
      }
      case 4: {
        std::vector<Line> pasted;
        for (std::size_t n = 1 + random() % 4; n > 0; --n)
          pasted.push_back(random_line(random, 10));
        const TextPosition c = plain.clamp(at);
        const Line tail = plain.lines[c.line].substr(c.index);
        plain.lines[c.line].erase(c.index);
        plain.lines[c.line] += pasted.front();
        plain.lines.insert(plain.lines.begin() + static_cast<std::ptrdiff_t>(c.line) + 1,
                           pasted.begin() + 1, pasted.end());
        const TextPosition expected_after{c.line + pasted.size() - 1,
                                          plain.lines[c.line + pasted.size() - 1].size()};
        plain.lines[c.line + pasted.size() - 1] += tail;
        ASSERT_EQ(packed.insert_lines(at, pasted), expected_after) << "step " << step;
        break;
      }
      case 5: {
        const TextPosition to = random_place(random, plain);
        TextPosition from = plain.clamp(at), end = plain.clamp(to);
        if (end < from) std::swap(from, end);
        std::vector<Line> expected;
        if (from.line == end.line) {
          expected.push_back(plain.lines[from.line].substr(from.index, end.index - from.index));
        } else {
          expected.push_back(plain.lines[from.line].substr(from.index));
          for (std::size_t n = from.line + 1; n < end.line; ++n)
            expected.push_back(plain.lines[n]);
          expected.push_back(plain.lines[end.line].substr(0, end.index));
        }
        ASSERT_EQ(packed.copy(at, to), expected) << "step " << step;
        break;
      }
    }
    ASSERT_EQ(packed.line_count(), plain.lines.size()) << "step " << step;
    const std::size_t probe = random() % plain.lines.size();
    ASSERT_EQ(packed.line(probe), plain.lines[probe]) << "step " << step << ", line " << probe;
    ASSERT_EQ(packed.line_size(probe), plain.lines[probe].size()) << "step " << step;
  }
  EXPECT_EQ(packed.lines(), plain.lines);
  EXPECT_EQ(packed.end(), (TextPosition{plain.lines.size() - 1, plain.lines.back().size()}));
}

INSTANTIATE_TEST_SUITE_P(BlockSizes, PackedEdits, ::testing::Values(1, 5, 16, 64, 1 << 16));

TEST(PackedText, ABuilderPacksLinesIntoBoundedBlocks) {
  TextBuffer::Builder builder(64);
  std::vector<Line> lines;
  for (int n = 0; n < 1000; ++n) {
    lines.push_back(Line(static_cast<std::size_t>(n % 30), static_cast<Glyph>('a' + n % 26)));
    builder.add(lines.back());
  }
  lines.push_back(Line(200, u'z'));  // longer than a block: one of its own
  builder.add(lines.back());
  for (int n = 0; n < 100; ++n) {
    lines.emplace_back();  // empty lines fill blocks by their count
    builder.add(lines.back());
  }
  const TextBuffer text = std::move(builder).finish();
  EXPECT_EQ(text.lines(), lines);
  // The short lines' codes in blocks of at most 64 (two lines fit in each), the long line alone,
  // and the empty lines at most 8 to a block: neither a block per line nor a few huge ones.
  std::size_t short_codes = 0;
  for (int n = 0; n < 1000; ++n)
    short_codes += lines[static_cast<std::size_t>(n)].size();
  EXPECT_GE(text.block_count(), short_codes / 64 + 1 + 100 / 8);
  EXPECT_LE(text.block_count(), 1000u / 2 + 1 + 1 + 100 / 8 + 1);
}

TEST(PackedText, AnEmptyBuilderGivesOneEmptyLine) {
  const TextBuffer text = TextBuffer::Builder().finish();
  EXPECT_EQ(text.lines(), std::vector<Line>{Line{}});
  EXPECT_EQ(TextBuffer().lines(), std::vector<Line>{Line{}});
  EXPECT_EQ(TextBuffer(std::vector<Line>{}).lines(), std::vector<Line>{Line{}});
}

TEST(PackedText, ErasingEverythingLeavesOneEmptyLine) {
  std::vector<Line> lines(500, Line(20, u'q'));
  TextBuffer text(lines, 32);
  text.erase({0, 0}, text.end());
  EXPECT_EQ(text.lines(), std::vector<Line>{Line{}});
  EXPECT_EQ(text.block_count(), 1u);
}

}  // namespace
}  // namespace pcscreen::apps::edit
