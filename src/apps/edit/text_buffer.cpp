// SPDX-License-Identifier: MIT
#include "apps/edit/text_buffer.hpp"

#include <algorithm>

namespace pcscreen::apps::edit {

// Holds the text as a vector of lines and edits it by position. The editing methods and copy()
// first clamp their positions, so a place beyond the text means its nearest end. Line breaks are
// not stored as glyphs: they exist as the borders between lines, which splitting, multi-line
// insertion and erasing create or remove.
TextBuffer::TextBuffer(std::vector<Line> lines) : lines_(std::move(lines)) {
  // clamp() and end() subtract 1 from the line count, so there must be a line even for an empty
  // text.
  if (lines_.empty()) lines_.emplace_back();
}

TextPosition TextBuffer::clamp(TextPosition at) const {
  // The line is settled first, since the index is measured against that line.
  at.line = std::min(at.line, lines_.size() - 1);
  at.index = std::min(at.index, lines_[at.line].size());
  return at;
}

void TextBuffer::insert(TextPosition at, Glyph glyph) {
  at = clamp(at);
  lines_[at.line].insert(lines_[at.line].begin() + static_cast<std::ptrdiff_t>(at.index), glyph);
}

void TextBuffer::overwrite(TextPosition at, Glyph glyph) {
  at = clamp(at);
  Line& line = lines_[at.line];
  if (at.index < line.size()) {
    line[at.index] = glyph;
  } else {
    line.push_back(glyph);
  }
}

TextPosition TextBuffer::insert_lines(TextPosition at, const std::vector<Line>& lines) {
  at = clamp(at);
  if (lines.empty()) return at;
  Line& first = lines_[at.line];
  const Line tail = first.substr(at.index);
  first.erase(at.index);
  first += lines.front();
  if (lines.size() == 1) {
    // Measured before the tail is joined on, so the place lies between the inserted text and the
    // old rest.
    const TextPosition after{at.line, first.size()};
    first += tail;
    return after;
  }
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.line + 1), lines.begin() + 1,
                lines.end());
  // Fetched by index after the insertion, which may have moved the lines and left `first`
  // dangling.
  Line& last = lines_[at.line + lines.size() - 1];
  const TextPosition after{at.line + lines.size() - 1, last.size()};
  last += tail;
  return after;
}

void TextBuffer::split_line(TextPosition at) {
  at = clamp(at);
  Line rest = lines_[at.line].substr(at.index);
  lines_[at.line].erase(at.index);
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at.line + 1), std::move(rest));
}

std::vector<Line> TextBuffer::copy(TextPosition from, TextPosition to) const {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  if (from.line == to.line) return {lines_[from.line].substr(from.index, to.index - from.index)};
  std::vector<Line> out;
  out.push_back(lines_[from.line].substr(from.index));
  for (std::size_t n = from.line + 1; n < to.line; ++n)
    out.push_back(lines_[n]);
  out.push_back(lines_[to.line].substr(0, to.index));
  return out;
}

void TextBuffer::erase(TextPosition from, TextPosition to) {
  from = clamp(from);
  to = clamp(to);
  if (to < from) std::swap(from, to);
  if (from.line == to.line) {
    lines_[from.line].erase(from.index, to.index - from.index);
    return;
  }
  // Joins the head of the first line to the tail of the last, then removes the lines after the
  // first, up to and including the last.
  lines_[from.line].erase(from.index);
  lines_[from.line] += lines_[to.line].substr(to.index);
  lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(from.line + 1),
               lines_.begin() + static_cast<std::ptrdiff_t>(to.line + 1));
}

}  // namespace pcscreen::apps::edit
