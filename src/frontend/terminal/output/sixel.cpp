// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/sixel.hpp"

#include <unordered_map>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// Encodes an RGB picture as a sixel string. A first pass over the dots builds the palette in order
// of first appearance and stores each dot as a palette index. The colour registers are then
// written out, and the picture follows in bands of six lines, with one pass for each colour used
// in the band. A pass sets only its own colour's dots, so the passes laid over each other make up
// the band.
constexpr std::size_t kMostColours = 256;

std::uint32_t key_of(const std::uint8_t* dot) {
  return (std::uint32_t{dot[0]} << 16) | (std::uint32_t{dot[1]} << 8) | dot[2];
}

int squared_distance(std::uint32_t a, std::uint32_t b) {
  const int dr = static_cast<int>((a >> 16) & 0xFF) - static_cast<int>((b >> 16) & 0xFF);
  const int dg = static_cast<int>((a >> 8) & 0xFF) - static_cast<int>((b >> 8) & 0xFF);
  const int db = static_cast<int>(a & 0xFF) - static_cast<int>(b & 0xFF);
  return dr * dr + dg * dg + db * db;
}

// Sixel RGB components run from 0 to 100. Adding 127 rounds to the nearest: 128 gives 12927 / 255
// = 50.
int percent(std::uint32_t component) {
  return static_cast<int>((component * 100 + 127) / 255);
}

// Appends `count` copies of one sixel, run-length coded where that is shorter.
void append_run(std::string& out, char sixel, int count) {
  // Three copies take three bytes either way, as in !3~, so the coded form pays from four on.
  if (count >= 4) {
    out.push_back('!');
    out += std::to_string(count);
    out.push_back(sixel);
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string encode_sixel(const RgbImage& picture) {
  const int width = picture.width();
  const int height = picture.height();
  // The palette, and every dot as its palette index.
  std::vector<std::uint32_t> colours;
  std::unordered_map<std::uint32_t, std::uint8_t> index_of;
  std::vector<std::uint8_t> dots(static_cast<std::size_t>(width) *
                                 static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* line = picture.row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t key = key_of(line + x * 3);
      auto found = index_of.find(key);
      if (found == index_of.end()) {
        std::uint8_t index = 0;
        // Indices stay within 0 to 255 and fit the byte each dot is stored in. Once the palette is
        // full, a new colour takes the nearest entry, the earliest on a tie.
        if (colours.size() < kMostColours) {
          index = static_cast<std::uint8_t>(colours.size());
          colours.push_back(key);
        } else {
          for (std::size_t i = 1; i < colours.size(); ++i) {
            if (squared_distance(key, colours[i]) < squared_distance(key, colours[index])) {
              index = static_cast<std::uint8_t>(i);
            }
          }
        }
        // A substituted colour is remembered too, so the palette is searched once for each
        // distinct colour, not for each dot.
        found = index_of.emplace(key, index).first;
      }
      dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x)] = found->second;
    }
  }

  // Appended piece by piece into the one string: no temporaries, and none of the
  // `"text" + std::string` inserts that GCC 12 misreads as overlapping copies (-Wrestrict).
  std::string out = "\x1bP0;1;0q\"1;1;";
  out += std::to_string(width);
  out += ';';
  out += std::to_string(height);
  for (std::size_t i = 0; i < colours.size(); ++i) {
    out += '#';
    out += std::to_string(i);
    out += ";2;";
    out += std::to_string(percent(colours[i] >> 16));
    out += ';';
    out += std::to_string(percent((colours[i] >> 8) & 0xFF));
    out += ';';
    out += std::to_string(percent(colours[i] & 0xFF));
  }
  std::vector<char> sixels(static_cast<std::size_t>(width));
  std::vector<bool> used(colours.size());
  for (int band = 0; band < height; band += 6) {
    std::fill(used.begin(), used.end(), false);
    for (int y = band; y < band + 6 && y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        used[dots[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)]] = true;
      }
    }
    bool first = true;
    for (std::size_t colour = 0; colour < colours.size(); ++colour) {
      if (!used[colour]) continue;
      // The last column holding this colour. Empty sixels beyond it draw nothing and are not sent.
      int last = -1;
      for (int x = 0; x < width; ++x) {
        int bits = 0;
        for (int line = 0; line < 6 && band + line < height; ++line) {
          const std::size_t at =
              static_cast<std::size_t>(band + line) * static_cast<std::size_t>(width) +
              static_cast<std::size_t>(x);
          if (dots[at] == colour) bits |= 1 << line;
        }
        sixels[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
        if (bits != 0) last = x;
      }
      if (!first) out.push_back('$');  // back to the start of the band for the next colour
      first = false;
      out += '#';
      out += std::to_string(colour);
      for (int x = 0; x <= last;) {
        int end = x + 1;
        while (end <= last &&
               sixels[static_cast<std::size_t>(end)] == sixels[static_cast<std::size_t>(x)])
          ++end;
        append_run(out, sixels[static_cast<std::size_t>(x)], end - x);
        x = end;
      }
    }
    // Moves down to the next band, so it is left out after the final one: a height of 12 gives two
    // bands and one '-'.
    if (band + 6 < height) out.push_back('-');
  }
  out += "\x1b\\";
  return out;
}

}  // namespace pcscreen::frontend::terminal
