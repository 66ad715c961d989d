// SPDX-License-Identifier: MIT
#include "frontend/render/output/text_dump.hpp"
#include "frontend/render/output/ansi_colours.hpp"

#include <array>
#include <string_view>

#include "frontend/render/cp437.hpp"

namespace pcscreen::frontend {
namespace {

// Turns a text screen into UTF-8 lines, bare or with SGR escapes. The coloured path walks each
// row, reduces every cell to the style the terminal can show, and writes an escape only where that
// style differs from the previous cell's. With 16 colours the same nearest-colour search serves
// both the comparison and the escape's colour code, so the two agree. No state outlives a call.
int squared_distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

void append_number(std::string& out, int value) {
  out += std::to_string(value);
}

void append_colour(std::string& out, Rgb colour, bool background, ColourDepth depth) {
  if (depth == ColourDepth::kTrueColour) {
    out += background ? "48;2;" : "38;2;";
    append_number(out, colour.r);
    out += ';';
    append_number(out, colour.g);
    out += ';';
    append_number(out, colour.b);
    return;
  }
  const int index = nearest_ansi_colour(colour);
  // Index 9 gives 90 + 1 = 91 as foreground and 101 as background; index 3 gives 33 and 43.
  const int base = (index < 8 ? 30 : 90) + (background ? 10 : 0);
  append_number(out, base + index % 8);
}

struct Style {
  Rgb foreground;
  Rgb background;
  bool underline = false;
  bool blink = false;
  friend bool operator==(const Style&, const Style&) = default;
};

std::string sgr(const Style& style, ColourDepth depth) {
  // The leading 0 clears the previous style, so underline or blink ends simply by not being listed
  // again.
  std::string out = "\x1b[0;";
  if (style.underline) out += "4;";
  if (style.blink) out += "5;";
  append_colour(out, style.foreground, false, depth);
  out += ';';
  append_colour(out, style.background, true, depth);
  out += 'm';
  return out;
}

// With 16 colours two different PC colours can land on one terminal colour; comparing the
// style after that mapping avoids repeating escapes that change nothing.
Style shown_style(const ScreenCell& cell, ColourDepth depth) {
  Style style{cell.foreground, cell.background, cell.underline, cell.blink};
  // append_colour maps these colours once more, which is harmless: a table colour is at distance 0
  // from itself.
  if (depth == ColourDepth::kSixteen) {
    style.foreground = kAnsiColours[static_cast<std::size_t>(nearest_ansi_colour(cell.foreground))];
    style.background = kAnsiColours[static_cast<std::size_t>(nearest_ansi_colour(cell.background))];
  }
  return style;
}

}  // namespace

ColourDepth colour_depth_from(const char* no_color, const char* colorterm) {
  // Tested first, so it wins over any COLORTERM value.
  if (no_color != nullptr && no_color[0] != '\0') return ColourDepth::kNone;
  if (colorterm != nullptr) {
    const std::string_view value(colorterm);
    if (value == "truecolor" || value == "24bit") return ColourDepth::kTrueColour;
  }
  return ColourDepth::kSixteen;
}

int nearest_ansi_colour(Rgb colour) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    // Strictly less, so a tie keeps the lower index.
    if (squared_distance(colour, kAnsiColours[static_cast<std::size_t>(i)]) <
        squared_distance(colour, kAnsiColours[static_cast<std::size_t>(best)])) {
      best = i;
    }
  }
  return best;
}

std::string plain_text(const TextScreen& screen) {
  std::string out;
  for (int row = 0; row < screen.rows(); ++row) {
    std::string line;
    for (int column = 0; column < screen.columns(); ++column) {
      append_utf8(line, cp437_to_unicode(screen.at(column, row).code));
    }
    // On a row of nothing but spaces the search returns npos, and npos + 1 wraps to 0, so the
    // whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    out += line;
    out += '\n';
  }
  return out;
}

std::string ansi_text(const TextScreen& screen, ColourDepth depth) {
  if (depth == ColourDepth::kNone) return plain_text(screen);
  std::string out;
  for (int row = 0; row < screen.rows(); ++row) {
    // Forces an escape at the first cell of every row, since the reset ending the row before has
    // dropped its style.
    bool started = false;
    Style current;
    for (int column = 0; column < screen.columns(); ++column) {
      const ScreenCell& cell = screen.at(column, row);
      const Style style = shown_style(cell, depth);
      if (!started || style != current) {
        out += sgr(style, depth);
        current = style;
        started = true;
      }
      append_utf8(out, cp437_to_unicode(cell.code));
    }
    // Resetting before the newline keeps the last cell's background from running on into the next
    // line.
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace pcscreen::frontend
