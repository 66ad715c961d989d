// SPDX-License-Identifier: MIT
#include "frontend/render/recovery/glyph_index.hpp"

#include <algorithm>

namespace pcscreen::frontend {
namespace {

// Builds a hash map from the dot rows of a glyph to the character it stands for, which the cell
// matcher then queries. The constructor walks the fonts in their given order and the codes in
// order of preference, and the first to claim a glyph keeps it. Each entry also records the first
// code in this range with the same dots, for cells taller than their glyph.
constexpr bool extends_down(unsigned code) {
  return code >= 0xB0 && code <= 0xDF;
}

// The codes in the order of preference among characters of one glyph.
std::array<std::uint8_t, 256> preference_order() {
  std::array<std::uint8_t, 256> order{};
  std::size_t at = 0;
  for (unsigned code = 0x20; code < 0x7F; ++code)
    order[at++] = static_cast<std::uint8_t>(code);
  for (unsigned code = 0x80; code < 0xFF; ++code)
    order[at++] = static_cast<std::uint8_t>(code);
  for (unsigned code = 0x01; code < 0x20; ++code)
    order[at++] = static_cast<std::uint8_t>(code);
  // Blank 00h and FFh come last, so an empty glyph is reported as the space 20h.
  order[at++] = 0x7F;
  order[at++] = 0x00;
  order[at++] = 0xFF;
  return order;
}

}  // namespace

GlyphIndex::Key GlyphIndex::key_of(std::span<const std::uint8_t> lines) {
  Key key;
  // The height is part of the key: a blank 8-line glyph and a blank 16-line one have the same zero
  // words.
  key.height = static_cast<std::uint8_t>(lines.size());
  for (std::size_t i = 0; i < lines.size() && i < 16; ++i)
    key.words[i / 8] |= std::uint64_t{lines[i]} << (8 * (i % 8));
  return key;
}

GlyphIndex::GlyphIndex(const std::vector<GlyphFont>& fonts) {
  const std::array<std::uint8_t, 256> order = preference_order();
  for (const GlyphFont& font : fonts) {
    // A key has room for 16 lines, so taller fonts could not be told apart by it.
    if (font.height < 1 || font.height > 16) continue;
    if (std::find(heights_.begin(), heights_.end(), font.height) == heights_.end())
      heights_.push_back(font.height);
    const auto height = static_cast<std::size_t>(font.height);
    for (const std::uint8_t code : order) {
      const std::span<const std::uint8_t> lines(font.glyphs.data() + code * height, height);
      auto [entry, added] = glyphs_.try_emplace(key_of(lines), Found{code, std::nullopt});
      // This runs for entries that already existed too, so a glyph first claimed by another code
      // still learns that it can extend.
      if (extends_down(code) && !entry->second.extending) entry->second.extending = code;
      static_cast<void>(added);
    }
  }
}

std::optional<GlyphIndex::Found> GlyphIndex::find(std::span<const std::uint8_t> lines) const {
  const auto found = glyphs_.find(key_of(lines));
  if (found == glyphs_.end()) return std::nullopt;
  return found->second;
}

}  // namespace pcscreen::frontend
