// SPDX-License-Identifier: MIT
#include "apps/edit/document/text_buffer.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace pcscreen::apps::edit {

// Stores text as packed blocks of lines and edits it by unpacking and repacking only the blocks a
// change touches. A block holds its lines' codes end to end, where each line ends, and the sorted
// offsets of the glyphs marked as raw bytes. The buffer adds the number of each block's first
// line, which locate searches, so renumber must follow any change to the blocks. The editing
// methods clamp their positions, build the changed lines and go through replace. There is always
// at least one line, if only an empty one.
void LineBlock::append(const Line& line) {
  for (const Glyph glyph : line) {
    // The offset is taken before the code is added, so it is the glyph's own place in the block.
    // Offsets only grow, which keeps `raw` sorted for decode.
    if ((glyph & kRawByte) != 0) raw.push_back(static_cast<std::uint32_t>(codes.size()));
    codes += static_cast<char>(code_of(glyph));
  }
  // A line is known by its end alone: "ab", "" and "c" give the codes "abc" and the ends 2, 2, 3.
  ends.push_back(static_cast<std::uint32_t>(codes.size()));
}

void LineBlock::decode(std::size_t i, Line& into) const {
  const std::size_t start = start_of(i);
  const std::size_t end = ends[i];
  into.resize(end - start);
  for (std::size_t k = start; k < end; ++k)
    into[k - start] = static_cast<unsigned char>(codes[k]);
  // Finds the first mark at or after the line's start. For a line from 10 to 15 and marks 3, 12,
  // 20 it finds 12, marks glyph 2 of the line, and stops at 20.
  auto marked = std::lower_bound(raw.begin(), raw.end(), static_cast<std::uint32_t>(start));
  for (; marked != raw.end() && *marked < end; ++marked)
    into[*marked - start] |= kRawByte;
}

namespace {

// Leaves no spare capacity in the last block: a packed block is not appended to again.
void seal(std::vector<LineBlock>& blocks) {
  if (blocks.empty()) return;
  LineBlock& last = blocks.back();
  last.codes.shrink_to_fit();
  last.ends.shrink_to_fit();
  last.raw.shrink_to_fit();
}

// Packs a line after the others, in the last block while it has room for it; a longer line
// than a block holds gets a block of its own. The count of lines is bounded too, so that a
// block of empty lines is no more work to unpack than a full one.
void pack(std::vector<LineBlock>& blocks, std::size_t block_bytes, const Line& line) {
  // One line for every 8 bytes, and at least one: a block of 64 bytes takes up to 8 lines.
  const std::size_t most_lines = std::max<std::size_t>(block_bytes / 8, 1);
  if (blocks.empty() || blocks.back().codes.size() + line.size() > block_bytes ||
      blocks.back().size() >= most_lines) {
    seal(blocks);
    // Room for a whole block is reserved at once, so appending does not reallocate the codes; seal
    // later gives back what was not used.
    blocks.emplace_back().codes.reserve(std::max(block_bytes, line.size()));
  }
  blocks.back().append(line);
}

// Decodes the lines from `from` up to but not including `to`; equal bounds give an empty list.
std::vector<Line> unpack(const LineBlock& block, std::size_t from, std::size_t to) {
  std::vector<Line> lines(to - from);
  for (std::size_t i = from; i < to; ++i)
    block.decode(i, lines[i - from]);
  return lines;
}

}  // namespace

TextBuffer::Builder::Builder(std::size_t block_bytes)
    : block_bytes_(std::max<std::size_t>(block_bytes, 1)) {}

void TextBuffer::Builder::add(const Line& line) {
  pack(blocks_, block_bytes_, line);
}

// Empties the builder, which is why it must be called on an rvalue. With no line added, the result
// is the default buffer with its one empty line.
TextBuffer TextBuffer::Builder::finish() && {
  TextBuffer buffer;
  if (blocks_.empty()) return buffer;
  // pack seals a block only when it starts the next one, so the last block is still unsealed here.
  seal(blocks_);
  buffer.block_bytes_ = block_bytes_;
  buffer.blocks_ = std::move(blocks_);
  buffer.renumber();
  return buffer;
}

TextBuffer::TextBuffer() : block_bytes_(kDefaultBlockBytes) {
  // A single end at 0 stands for one empty line; a block with no ends would hold no line at all.
  blocks_.emplace_back().ends.push_back(0);
  renumber();
}

TextBuffer::TextBuffer(const std::vector<Line>& lines, std::size_t block_bytes)
    : block_bytes_(std::max<std::size_t>(block_bytes, 1)) {
  for (const Line& line : lines)
    pack(blocks_, block_bytes_, line);
  seal(blocks_);
  if (blocks_.empty()) blocks_.emplace_back().ends.push_back(0);
  renumber();
}

// Makes first_lines_ a running total: blocks of 3, 2 and 4 lines give 0, 3, 5 and a line count of
// 9.
void TextBuffer::renumber() {
  first_lines_.resize(blocks_.size());
  std::size_t line = 0;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    first_lines_[b] = line;
    line += blocks_[b].size();
  }
  line_count_ = line;
}

TextBuffer::Located TextBuffer::locate(std::size_t line) const {
  const auto after = std::upper_bound(first_lines_.begin(), first_lines_.end(), line);
  const auto block = static_cast<std::size_t>(std::distance(first_lines_.begin(), after)) - 1;
  return {block, line - first_lines_[block]};
}

Line TextBuffer::line(std::size_t n) const {
  const Located at = locate(n);
  Line out;
  blocks_[at.block].decode(at.index, out);
  return out;
}

// Worked out from the line's ends, without decoding it.
std::size_t TextBuffer::line_size(std::size_t n) const {
  const Located at = locate(n);
  const LineBlock& block = blocks_[at.block];
  return block.ends[at.index] - block.start_of(at.index);
}

std::vector<Line> TextBuffer::lines() const {
  std::vector<Line> out;
  out.reserve(line_count_);
  for_each_line([&](const Line& line) { out.push_back(line); });
  return out;
}

void TextBuffer::replace(std::size_t first, std::size_t count, std::vector<Line> with) {
  // The blocks from the one holding `first` to the one holding the last replaced line are
  // packed anew from what stays of their edges and the new lines; the blocks wholly inside
  // the range are dropped without being unpacked.
  const bool at_end = first == line_count_;
  // locate cannot take the line after the last, so appending is placed by hand at the end of the
  // last block: the head is then that whole block and the tail is empty.
  const Located begin = at_end ? Located{blocks_.size() - 1, blocks_.back().size()} : locate(first);
  const Located last = count == 0 ? begin : locate(first + count - 1);
  std::vector<Line> head = unpack(blocks_[begin.block], 0, begin.index);
  const LineBlock& last_block = blocks_[last.block];
  // With nothing replaced, the tail starts where the head stops, so no line is lost or doubled.
  const std::size_t tail_from = count == 0 ? begin.index : last.index + 1;
  std::vector<Line> tail = unpack(last_block, tail_from, last_block.size());

  std::vector<LineBlock> packed;
  for (const auto* part : {&head, &with, &tail}) {
    for (const Line& line : *part)
      pack(packed, block_bytes_, line);
  }
  seal(packed);
  const auto from = blocks_.begin() + static_cast<std::ptrdiff_t>(begin.block);
  const auto to = blocks_.begin() + static_cast<std::ptrdiff_t>(last.block) + 1;
  blocks_.erase(from, to);
  blocks_.insert(blocks_.begin() + static_cast<std::ptrdiff_t>(begin.block),
                 std::make_move_iterator(packed.begin()), std::make_move_iterator(packed.end()));
  // Removing every line leaves no blocks, so the one empty line is put back.
  if (blocks_.empty()) blocks_.emplace_back().ends.push_back(0);
  renumber();
}

// The line is limited first, since the index is measured against that line. An index equal to the
// line's size is allowed: it is the place after the last glyph.
TextPosition TextBuffer::clamp(TextPosition at) const {
  at.line = std::min(at.line, line_count_ - 1);
  at.index = std::min(at.index, line_size(at.line));
  return at;
}

void TextBuffer::insert(TextPosition at, Glyph glyph) {
  at = clamp(at);
  Line changed = line(at.line);
  changed.insert(changed.begin() + static_cast<std::ptrdiff_t>(at.index), glyph);
  replace(at.line, 1, {std::move(changed)});
}

void TextBuffer::overwrite(TextPosition at, Glyph glyph) {
  at = clamp(at);
  Line changed = line(at.line);
  if (at.index < changed.size()) {
    changed[at.index] = glyph;
  } else {
    // At the end of a line there is nothing to overwrite, so the line grows by one glyph.
    changed.push_back(glyph);
  }
  replace(at.line, 1, {std::move(changed)});
}

// Inserts text whose items are joined by line breaks and returns the position just after it.
// Putting "X" and "YZ" at index 2 of "abcd" gives "abX" and "YZcd", and returns index 2 on the
// second line.
TextPosition TextBuffer::insert_lines(TextPosition at, const std::vector<Line>& lines) {
  at = clamp(at);
  if (lines.empty()) return at;
  Line first = line(at.line);
  const Line tail = first.substr(at.index);
  first.erase(at.index);
  first += lines.front();
  if (lines.size() == 1) {
    const TextPosition after{at.line, first.size()};
    first += tail;
    replace(at.line, 1, {std::move(first)});
    return after;
  }
  std::vector<Line> with;
  with.reserve(lines.size());
  with.push_back(std::move(first));
  with.insert(with.end(), lines.begin() + 1, lines.end());
  // Must be taken before the tail is added, or the position would land at the end of the line
  // instead of the end of the insertion.
  const TextPosition after{at.line + lines.size() - 1, with.back().size()};
  with.back() += tail;
  replace(at.line, 1, std::move(with));
  return after;
}

// At index 0 this leaves an empty line above, and at the line's end an empty line below.
void TextBuffer::split_line(TextPosition at) {
  at = clamp(at);
  Line head = line(at.line);
  Line rest = head.substr(at.index);
  head.erase(at.index);
  replace(at.line, 1, {std::move(head), std::move(rest)});
}

// Accepts the ends in either order and gives one item for each line touched, so a range that ends
// at index 0 of a line has an empty last item.
std::vector<Line> TextBuffer::copy(TextPosition from, TextPosition to) const {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  if (from.line == to.line) return {line(from.line).substr(from.index, to.index - from.index)};
  std::vector<Line> out;
  out.push_back(line(from.line).substr(from.index));
  for (std::size_t n = from.line + 1; n < to.line; ++n)
    out.push_back(line(n));
  out.push_back(line(to.line).substr(0, to.index));
  return out;
}

// Joins what stands before the range with what follows it: erasing from index 1 of "abc" to index
// 2 of the next line "xyz" leaves "az".
void TextBuffer::erase(TextPosition from, TextPosition to) {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  Line joined = line(from.line).substr(0, from.index);
  joined += line(to.line).substr(to.index);
  replace(from.line, to.line - from.line + 1, {std::move(joined)});
}

}  // namespace pcscreen::apps::edit
