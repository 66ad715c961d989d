// SPDX-License-Identifier: MIT
#pragma once

// What a text screen program draws by hand, as plain values: the lines of a box in code page
// 437's line characters, text cut or padded to a width, and a set of attributes that shows the
// same distinctions on every display. pcscreen.hpp draws them through a session.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace pcscreen {

enum class FrameStyle { kSingle, kDouble };

// The rows of a frame `width` x `height` cells: the top edge (with " title " centred on it
// when it fits), the sides with blanks between them, the bottom edge. Nothing below 2 x 2.
inline std::vector<std::string> frame_lines(int width, int height, FrameStyle style,
                                            std::string_view title = {}) {
  std::vector<std::string> lines;
  if (width < 2 || height < 2) return lines;
  const bool single = style == FrameStyle::kSingle;
  const char horizontal = single ? '\xC4' : '\xCD';
  const char vertical = single ? '\xB3' : '\xBA';
  const auto inner = static_cast<std::size_t>(width - 2);
  std::string top(1, single ? '\xDA' : '\xC9');
  top.append(inner, horizontal);
  top += single ? '\xBF' : '\xBB';
  if (!title.empty() && inner > 2) {
    // Appended, not `" " + std::string(...)`, which GCC 12 misreads as an overlapping copy.
    std::string label(1, ' ');
    label.append(title.substr(0, inner - 2)).append(1, ' ');
    top.replace(1 + (inner - label.size()) / 2, label.size(), label);
  }
  lines.push_back(std::move(top));
  std::string middle(1, vertical);
  middle.append(inner, ' ');
  middle += vertical;
  for (int row = 1; row + 1 < height; ++row)
    lines.push_back(middle);
  std::string bottom(1, single ? '\xC0' : '\xC8');
  bottom.append(inner, horizontal);
  bottom += single ? '\xD9' : '\xBC';
  lines.push_back(std::move(bottom));
  return lines;
}

// `text` cut to `width` characters, or filled out with blanks to it.
inline std::string padded(std::string_view text, std::size_t width) {
  std::string line(text.substr(0, width));
  line.resize(width, ' ');
  return line;
}

// Attributes that show the same distinctions on every display, from the `limits` word of
// ScreenInfo (after FN_INIT). On a colour display: light grey, white, dark grey, black on light
// grey, white on light grey. Where each field has only the levels 0, 1 and 2 (monochrome, black
// and white): level 1 is normal, 2 bright, a background of 1 inverse; there is no dim, so dim is
// normal. Underline is the underline bit where the display has it (the limits word has bit 3),
// and bright elsewhere, so that underlined text still stands out.
struct SafeAttributes {
  std::uint16_t normal = 0;
  std::uint16_t bright = 0;
  std::uint16_t dim = 0;
  std::uint16_t inverse = 0;
  std::uint16_t inverse_bright = 0;
  std::uint16_t underline = 0;
  bool has_underline = false;
  friend constexpr bool operator==(const SafeAttributes&, const SafeAttributes&) = default;
};

constexpr SafeAttributes safe_attributes(std::uint16_t limits) {
  const unsigned background_levels = (limits >> 12) & 0x0F;
  const unsigned foreground_levels = (limits >> 8) & 0x0F;
  const bool has_underline = (limits & 0x0008) != 0;
  SafeAttributes set;
  if (background_levels >= 7 && foreground_levels >= 15) {
    set = {0x0700, 0x0F00, 0x0800, 0x7000, 0x7F00, 0x0F00, false};
  } else {
    set = {0x0100, 0x0200, 0x0100, 0x1000, 0x1200, 0x0200, false};
  }
  if (has_underline) {
    set.underline = static_cast<std::uint16_t>(set.normal | 0x0008);
    set.has_underline = true;
  }
  return set;
}

}  // namespace pcscreen
