// SPDX-License-Identifier: MIT
#include "picture_decode.hpp"

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace pcscreen::frontend::terminal {

// Turns sixel and kitty output back into pixels so that pictures can be compared. The sixel reader
// walks one cursor through a single image and gives nothing when the introducer is absent or the
// raster size does not fit. The kitty reader goes through a whole stream, joining chunks until an
// image is complete, then undoing base64 and any zlib layer and storing the result by id. It notes
// most problems as text and reads on, so a caller has to look at the faults as well as the images.
std::optional<SixelDrawing> decode_sixel(const std::string& bytes, const RgbImage* onto) {
  const std::size_t start = bytes.find("\x1bP");
  if (start == std::string::npos) return std::nullopt;
  const std::size_t q = bytes.find('q', start);
  if (q == std::string::npos) return std::nullopt;
  std::size_t at = q + 1;
  // Stops on the first byte that is not a digit and leaves it unread, so callers step over each
  // separator themselves. No digits at all reads as 0.
  const auto number = [&] {
    int value = 0;
    while (at < bytes.size() && std::isdigit(static_cast<unsigned char>(bytes[at])) != 0) {
      value = value * 10 + (bytes[at++] - '0');
    }
    return value;
  };
  SixelDrawing drawing;
  if (onto != nullptr) drawing.image = *onto;
  RgbImage& image = drawing.image;
  Rgb palette[256]{};
  int colour = 0;
  int x = 0;
  int band = 0;
  while (at < bytes.size() && bytes[at] != '\x1b') {
    const char c = bytes[at++];
    if (c == '"') {
      number();
      ++at;
      number();
      ++at;
      const int width = number();
      ++at;
      const int height = number();
      // Without a picture to draw over, the declared raster size creates one; with one, a
      // different size ends the decoding.
      if (onto == nullptr) image = RgbImage(width, height);
      if (image.width() != width || image.height() != height) return std::nullopt;
    } else if (c == '#') {
      // The mask keeps the index inside the 256 entries, so 256 becomes 0. A definition also
      // selects its colour for the dots that follow.
      colour = number() & 0xFF;
      if (at < bytes.size() && bytes[at] == ';') {
        ++at;
        number();  // the colour system, 2: RGB in percent
        int rgb[3];
        for (int& part : rgb) {
          ++at;
          // Percent to byte, rounded to the nearest: 20 gives 5150 / 100 = 51, and 50 gives 12800
          // / 100 = 128.
          part = (number() * 255 + 50) / 100;
        }
        palette[colour] = Rgb{static_cast<std::uint8_t>(rgb[0]), static_cast<std::uint8_t>(rgb[1]),
                              static_cast<std::uint8_t>(rgb[2])};
      }
    } else if (c == '$') {
      // Back to the left edge of the same band, so another colour can be laid over it.
      x = 0;
    } else if (c == '-') {
      x = 0;
      band += 6;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int count = 1;
      char sixel = c;
      if (c == '!') {
        count = number();
        sixel = bytes[at++];
      }
      // The column advances even where no bit is set or the dot is clipped, which is how '?' skips
      // over dots.
      for (int i = 0; i < count; ++i, ++x) {
        for (int bit = 0; bit < 6; ++bit) {
          // The offset from '?' is a mask of six dots, lowest bit uppermost: 'B' gives 3, the top
          // two lines. Dots outside the picture are dropped and do not count their band as drawn.
          if (((sixel - '?') >> bit & 1) != 0 && x < image.width() && band + bit < image.height()) {
            image.set(x, band + bit, palette[colour]);
            drawing.bands.insert(band / 6);
          }
        }
      }
    }
  }
  return drawing;
}

namespace {

// Gathers six bits a character and emits a byte once eight are waiting. "Zg" gives 25 and 32,
// twelve bits, of which the upper eight are 102, 'f'; the four left over are dropped. A bad
// character adds a fault and returns the bytes decoded so far.
std::string unbase64(std::string_view text, std::string& faults) {
  std::string out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (c == '=') break;
    if (value < 0) {
      faults += "not base64; ";
      return out;
    }
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// A key without '=' maps to an empty string, and a repeated key keeps its last value.
std::map<std::string, std::string> keys_of(std::string_view control) {
  std::map<std::string, std::string> keys;
  while (!control.empty()) {
    const std::size_t comma = control.find(',');
    const std::string_view pair = control.substr(0, comma);
    const std::size_t equals = pair.find('=');
    keys[std::string(pair.substr(0, equals))] =
        equals == std::string_view::npos ? "" : std::string(pair.substr(equals + 1));
    if (comma == std::string_view::npos) break;
    control.remove_prefix(comma + 1);
  }
  return keys;
}

}  // namespace

KittyImages decode_kitty(const std::string& bytes) {
  KittyImages result;
  std::map<std::string, std::string> first;
  std::string payload;
  bool open = false;
  std::size_t at = 0;
  int cursor_row = 0;
  KittyPlacement placement;
  while (true) {
    const std::size_t next = bytes.find("\x1b_G", at);
    // The cursor moves between the commands: CUP row ; col H, or ESC [ H for the home cell.
    const std::string_view between(bytes.data() + at,
                                   (next == std::string::npos ? bytes.size() : next) - at);
    for (std::size_t csi = between.find("\x1b["); csi != std::string_view::npos;
         csi = between.find("\x1b[", csi + 2)) {
      std::size_t i = csi + 2;
      int row = 0;
      while (i < between.size() && std::isdigit(static_cast<unsigned char>(between[i])) != 0)
        row = row * 10 + (between[i++] - '0');
      while (i < between.size() &&
             (between[i] == ';' || std::isdigit(static_cast<unsigned char>(between[i])) != 0))
        ++i;
      // Other sequences leave the row alone. A missing row counts as 1, so ESC [ H gives 0 and ESC
      // [ 22 H gives 21.
      if (i < between.size() && between[i] == 'H') cursor_row = std::max(row, 1) - 1;
    }
    at = next;
    if (at == std::string::npos) break;
    const std::size_t end = bytes.find("\x1b\\", at);
    if (end == std::string::npos) {
      result.faults += "an unended command; ";
      break;
    }
    const std::string_view command(bytes.data() + at + 3, end - at - 3);
    // Moved on before any of the checks below, so every continue resumes after this command.
    at = end + 2;
    const std::size_t semicolon = command.find(';');
    const auto keys = keys_of(command.substr(0, semicolon));
    const std::string_view data =
        semicolon == std::string_view::npos ? std::string_view() : command.substr(semicolon + 1);
    if (data.size() > 4096) result.faults += "a chunk past 4096 bytes; ";
    // Handled ahead of the chunk logic, so a delete neither starts nor joins an image. It is only
    // recorded: images already read stay in the result.
    if (keys.contains("a") && keys.at("a") == "d") {
      if (keys.contains("i")) result.deleted.insert(std::stoul(keys.at("i")));
      continue;
    }
    if (!open) {
      first = keys;
      payload.clear();
      open = true;
      placement = {cursor_row, keys.contains("Y") ? std::stoi(keys.at("Y")) : 0,
                   keys.contains("z") ? std::stoi(keys.at("z")) : 0};
    } else if (keys.size() != 1) {
      result.faults += "keys past the first chunk; ";
    }
    payload.append(data);
    if (!keys.contains("m")) result.faults += "a chunk without m; ";
    // Only m=1 keeps the image open; a chunk without m is a fault and also ends it.
    if (keys.contains("m") && keys.at("m") == "1") continue;
    // Closed before the checks that may reject the image, so the next command starts a fresh one.
    open = false;
    result.keys = first;
    const std::string compressed = unbase64(payload, result.faults);
    if (!first.contains("s") || !first.contains("v") || !first.contains("i")) {
      result.faults += "no size or id; ";
      continue;
    }
    const int width = std::stoi(first.at("s"));
    const int height = std::stoi(first.at("v"));
    const int depth = first.contains("f") ? std::stoi(first.at("f")) : 32;
    if (depth != 24 && depth != 32) result.faults += "a format neither RGB nor RGBA; ";
    const std::size_t per_dot = depth == 24 ? 3 : 4;
    std::vector<std::uint8_t> raw(static_cast<std::size_t>(width) *
                                  static_cast<std::size_t>(height) * per_dot);
    // In: the room available; out: the bytes written. A stream that is too short still returns
    // Z_OK, hence the separate length test.
    uLongf length = static_cast<uLongf>(raw.size());
    if (first.contains("o") && first.at("o") == "z") {
      if (uncompress(raw.data(), &length, reinterpret_cast<const Bytef*>(compressed.data()),
                     static_cast<uLong>(compressed.size())) != Z_OK ||
          length != raw.size()) {
        result.faults += "not a zlib stream of the image's size; ";
        continue;
      }
    } else {
      // A wrong size is noted but the picture is still built: missing bytes stay zero and surplus
      // ones are ignored.
      if (compressed.size() != raw.size()) result.faults += "not the image's size; ";
      std::copy_n(compressed.begin(), std::min(compressed.size(), raw.size()), raw.begin());
    }
    RgbImage image(width, height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                               static_cast<std::size_t>(x)) *
                              per_dot;
        image.set(x, y, Rgb{raw[i], raw[i + 1], raw[i + 2]});
      }
    }
    const auto id = static_cast<unsigned>(std::stoul(first.at("i")));
    // A later image with the same id replaces both the picture and its placement.
    result.images[id] = std::move(image);
    result.placed[id] = placement;
  }
  if (open) result.faults += "an image whose last chunk never came; ";
  return result;
}

// Sizes are compared first because 2 x 3 and 3 x 2 pictures hold equally many bytes. The tolerance
// is inclusive: at 2, components 10 and 12 match, 10 and 13 do not.
bool close_to(const RgbImage& a, const RgbImage& b, int tolerance) {
  if (a.width() != b.width() || a.height() != b.height()) return false;
  for (std::size_t i = 0; i < a.bytes().size(); ++i) {
    if (std::abs(a.bytes()[i] - b.bytes()[i]) > tolerance) return false;
  }
  return true;
}

}  // namespace pcscreen::frontend::terminal
