// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_colours.hpp"
#include "frontend/render/output/ansi_colours.hpp"

#include <array>

namespace pcscreen::frontend::terminal {
namespace {

// The steps are uneven, 95 first and then 40 each (0, 95, 135, 175, 215, 255), so a level has to
// be looked up and not multiplied out.
constexpr std::array<std::uint8_t, 6> kCubeLevels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

// With channels of 0 to 255 the largest sum is 3 * 255 * 255 = 195075, well inside an int.
int squared_distance(Rgb a, Rgb b) {
  const int dr = a.r - b.r;
  const int dg = a.g - b.g;
  const int db = a.b - b.b;
  return dr * dr + dg * dg + db * db;
}

constexpr std::array<Rgb, 256> make_palette() {
  std::array<Rgb, 256> palette{};
  for (std::size_t i = 0; i < 16; ++i)
    palette[i] = kAnsiColours[i];
  // Red changes slowest and blue fastest. Entry 208 is i = 192: 192 / 36 = 5, 32 % 6 = 2 and 192 %
  // 6 = 0, which gives FF 87 00.
  for (std::size_t i = 0; i < 216; ++i) {
    palette[16 + i] = {kCubeLevels[i / 36], kCubeLevels[(i / 6) % 6], kCubeLevels[i % 6]};
  }
  for (std::size_t i = 0; i < 24; ++i) {
    // The ramp runs from 8 to 8 + 10 * 23 = 238, so the cast to a byte loses nothing.
    const auto level = static_cast<std::uint8_t>(8 + 10 * i);
    palette[232 + i] = {level, level, level};
  }
  return palette;
}

constexpr std::array<Rgb, 256> kPalette = make_palette();

// Searches the first `count` entries, which must not exceed 256. The strict comparison keeps the
// lower index on a tie, and a distance of 0 ends the search early since nothing can beat it.
int nearest_of(Rgb colour, int count) {
  int best = 0;
  int best_distance = squared_distance(colour, kPalette[0]);
  for (int i = 1; i < count && best_distance != 0; ++i) {
    const int distance = squared_distance(colour, kPalette[static_cast<std::size_t>(i)]);
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// The digits come out lowest first and are appended in reverse. The do loop runs once even for 0,
// which gives "0".
void append_number(std::string& out, unsigned value) {
  char digits[12];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  while (count > 0)
    out.push_back(digits[--count]);
}

}  // namespace

Rgb palette_rgb(int index) {
  // The mask keeps any index inside the table: 256 wraps to 0 and -1 to 255.
  return kPalette[static_cast<std::size_t>(index & 0xFF)];
}

int nearest_16(Rgb colour) {
  return nearest_of(colour, 16);
}

int nearest_256(Rgb colour) {
  return nearest_of(colour, 256);
}

TermColour term_colour(Rgb colour, ColourDepth depth) {
  switch (depth) {
    // With eight colours the index still runs to 15; append_colour_parameters folds the bright
    // half later, so it must be given the same depth.
    case ColourDepth::k8:
    case ColourDepth::k16:
      return static_cast<TermColour>(nearest_16(colour));
    case ColourDepth::k256:
      return static_cast<TermColour>(nearest_256(colour));
    case ColourDepth::kTrueColour:
      break;
  }
  // The top byte stays 0, so no packed colour can equal kDefaultColour or kAnyColour.
  return (TermColour{colour.r} << 16) | (TermColour{colour.g} << 8) | colour.b;
}

void append_colour_parameters(std::string& out, TermColour colour, bool background,
                              ColourDepth depth) {
  // These two are tested before any depth, since the 24-bit branch would mask off their top byte
  // and send black.
  if (colour == kDefaultColour || colour == kAnyColour) {
    if (depth == ColourDepth::k8 && !background) out += "22;";
    out += background ? "49" : "39";
    return;
  }
  if (depth == ColourDepth::kTrueColour) {
    out += background ? "48;2;" : "38;2;";
    append_number(out, (colour >> 16) & 0xFF);
    out.push_back(';');
    append_number(out, (colour >> 8) & 0xFF);
    out.push_back(';');
    append_number(out, colour & 0xFF);
    return;
  }
  if (depth == ColourDepth::k8 && colour < 16) {
    // Every foreground says its boldness, so the pen's boldness always follows its colour.
    if (!background) out += colour >= 8 ? "1;" : "22;";
    out.push_back(background ? '4' : '3');
    // Colour 12 has 12 & 7 = 4: "1;34" as a foreground, "44" as a background.
    out.push_back(static_cast<char>('0' + (colour & 7)));
    return;
  }
  if (colour < 8) {
    out.push_back(background ? '4' : '3');
    out.push_back(static_cast<char>('0' + colour));
  } else if (colour < 16) {
    // Colour 12 becomes "94" or "104" here.
    out += background ? "10" : "9";
    out.push_back(static_cast<char>('0' + colour - 8));
  } else {
    out += background ? "48;5;" : "38;5;";
    append_number(out, colour);
  }
}

}  // namespace pcscreen::frontend::terminal
