// SPDX-License-Identifier: MIT
#pragma once

#include <zlib.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend::terminal::testing {

// Reads a kitty graphics transmission out of captured terminal bytes, so that a test can check the
// image itself. The read walks the chunks in order, joins their payloads, and only then undoes the
// base64, inflates the result and copies it into an image sized by the first chunk's keys.
// Problems are gathered as text in the result instead of being thrown at the point where they are
// found.
inline std::optional<std::string> unbase64(const std::string& text) {
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    int v = -1;
    if (c >= 'A' && c <= 'Z') v = c - 'A';
    if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
    if (c >= '0' && c <= '9') v = c - '0' + 52;
    if (c == '+') v = 62;
    if (c == '/') v = 63;
    if (c == '=') break;
    if (v < 0) return std::nullopt;
    // Bits already written stay above `count` until they shift out, and the mask below hides them.
    // "TW" gives 19 and 22: 12 bits held, 1238 >> 4 = 77, so 'M' comes out and 4 bits wait.
    bits = bits << 6 | static_cast<std::uint32_t>(v);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

// A kitty graphics transmission read back: the first command's keys, and the picture the
// chunks' payload (base64 of a zlib stream of RGB) gives.
struct KittyReading {
  std::map<std::string, std::string> keys;
  int chunks = 0;
  std::optional<RgbImage> picture;
  // Framing, base64 and zlib faults end the read with no picture; a stray key or an oversized
  // chunk is noted and reading goes on, so a picture can come with faults.
  std::string faults;
};

// The first transmission in `bytes` from `start_at` on.
inline KittyReading read_kitty(const std::string& bytes, std::size_t start_at = 0) {
  KittyReading r;
  std::string payload;
  std::size_t at = start_at;
  bool more = true;
  while (more) {
    const std::size_t start = bytes.find("\x1b_G", at);
    if (start == std::string::npos) {
      r.faults += "the chunks end before m=0; ";
      return r;
    }
    const std::size_t end = bytes.find("\x1b\\", start);
    const std::size_t semicolon = bytes.find(';', start);
    // npos is the largest size_t, so a missing semicolon fails this test too.
    if (end == std::string::npos || semicolon > end) {
      r.faults += "a command without payload or end; ";
      return r;
    }
    std::map<std::string, std::string> keys;
    std::string control = bytes.substr(start + 3, semicolon - start - 3);
    for (std::size_t from = 0; from <= control.size();) {
      const std::size_t comma = std::min(control.find(',', from), control.size());
      const std::string pair = control.substr(from, comma - from);
      const std::size_t eq = pair.find('=');
      if (eq != std::string::npos) keys[pair.substr(0, eq)] = pair.substr(eq + 1);
      from = comma + 1;
    }
    if (r.chunks == 0) r.keys = keys;
    if (r.chunks > 0 && keys.size() != 1) r.faults += "a later chunk carries keys; ";
    const std::string chunk = bytes.substr(semicolon + 1, end - semicolon - 1);
    if (chunk.size() > 4096) r.faults += "a chunk past 4096 bytes; ";
    payload += chunk;
    ++r.chunks;
    // This lookup inserts "m" when it is absent, so it has to follow the copy and the size check
    // above. Without "m" the chunk counts as the last.
    more = keys["m"] == "1";
    at = end + 2;
  }
  const std::optional<std::string> packed = unbase64(payload);
  if (!packed) {
    r.faults += "not base64; ";
    return r;
  }
  const int width = std::stoi(r.keys["s"]);
  const int height = std::stoi(r.keys["v"]);
  // The spare byte exposes a stream that is too long: a 10 x 20 picture needs 600 bytes, and a
  // 601st would make `size` differ from 600.
  std::vector<Bytef> rgb(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3 +
                         1);
  uLongf size = rgb.size();
  if (uncompress(rgb.data(), &size, reinterpret_cast<const Bytef*>(packed->data()),
                 packed->size()) != Z_OK ||
      size != rgb.size() - 1) {
    r.faults += "not a zlib stream of the picture's size; ";
    return r;
  }
  RgbImage image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
      image.set(x, y, Rgb{rgb[i], rgb[i + 1], rgb[i + 2]});
    }
  }
  r.picture = image;
  return r;
}

}  // namespace pcscreen::frontend::terminal::testing
