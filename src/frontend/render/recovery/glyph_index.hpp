// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <unordered_map>
#include <vector>

#include "frontend/render/recovery/glyph_fonts.hpp"

namespace pcscreen::frontend {

// The glyphs of the fonts, looked up by their dots: which character a cell's foreground dots
// draw. Where several characters share a glyph (00h, 20h and FFh are all blank), the one a
// program most likely wrote is kept: printable ASCII first, then the rest of the upper half,
// then the control range.
class GlyphIndex {
 public:
  GlyphIndex() = default;
  explicit GlyphIndex(const std::vector<GlyphFont>& fonts);

  // The heights of the fonts, each once, in the fonts' order.
  const std::vector<int>& heights() const { return heights_; }

  // What the dot rows of one glyph (`lines.size()` of them, bit 7 leftmost) are.
  struct Found {
    std::uint8_t code = 0;
    // The glyph is also that of a shade, line or block character (B0h-DFh), the kind that a
    // cell taller than the font extends down by repeating its last line.
    std::optional<std::uint8_t> extending;
  };
  std::optional<Found> find(std::span<const std::uint8_t> lines) const;

 private:
  struct Key {
    std::array<std::uint64_t, 2> words{};
    std::uint8_t height = 0;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      return std::hash<std::uint64_t>{}(key.words[0] * 0x9E3779B97F4A7C15ull ^ key.words[1] ^
                                        key.height);
    }
  };
  static Key key_of(std::span<const std::uint8_t> lines);

  std::vector<int> heights_;
  std::unordered_map<Key, Found, KeyHash> glyphs_;
};

}  // namespace pcscreen::frontend
