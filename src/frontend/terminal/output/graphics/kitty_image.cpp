// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/graphics/kitty_image.hpp"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace pcscreen::frontend::terminal {
namespace {

// Builds the escape sequences that show a picture through the kitty graphics protocol, and the one
// that deletes it. encode_kitty_image compresses the RGB bytes, turns them into base64 text and
// cuts that into commands of at most this many characters. The first command carries the size, id
// and options, the later ones just the m flag and their data. As 4096 is a multiple of four, a cut
// never splits a base64 group.
constexpr std::size_t kChunk = 4096;  // the protocol's largest payload per command

// The picture's RGB bytes, row by row, in a zlib stream.
std::string compressed(const RgbImage& picture) {
  const auto size = static_cast<uLong>(picture.width()) * static_cast<uLong>(picture.height()) * 3;
  // The buffer starts at zlib's worst-case size; compress2 then overwrites packed with the real
  // length, which the resize below trims to. Reading size bytes from row(0) relies on the rows
  // lying one after another without gaps.
  uLongf packed = compressBound(size);
  std::string out(packed, '\0');
  // Level 1: a screen's flat colours pack almost as small as at level 6, at a fraction of
  // the time.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &packed, picture.row(0), size, 1) != Z_OK) {
    return {};
  }
  out.resize(packed);
  return out;
}

}  // namespace

std::string base64(std::string_view bytes) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    // Going through uint8_t keeps bytes of 0x80 and above from being sign-extended into the
    // neighbouring bits.
    const std::uint32_t v = std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16 |
                            std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8 |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += kDigits[(v >> 6) & 63];
    out += kDigits[v & 63];
  }
  // One byte left gives two digits and two pads, two bytes give three digits and one pad: the
  // single byte 0x41 becomes QQ==.
  if (i < bytes.size()) {
    const bool two = i + 1 < bytes.size();
    const std::uint32_t v = std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16 |
                            (two ? std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8 : 0);
    out += kDigits[v >> 18];
    out += kDigits[(v >> 12) & 63];
    out += two ? kDigits[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

std::string encode_kitty_image(const RgbImage& picture, unsigned id) {
  if (picture.empty()) return {};
  const std::string payload = base64(compressed(picture));
  std::string out;
  out.reserve(payload.size() + payload.size() / kChunk * 16 + 96);
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,t=d,s=" + std::to_string(picture.width()) +
             ",v=" + std::to_string(picture.height()) + ",i=" + std::to_string(id) +
             ",p=1,q=2,C=1,";
    }
    out += last ? "m=0;" : "m=1;";
    out.append(payload, at, std::min(kChunk, payload.size() - at));
    out += "\x1b\\";
    if (payload.empty()) break;
  }
  return out;
}

std::string delete_kitty_image(unsigned id) {
  return "\x1b_Ga=d,d=I,i=" + std::to_string(id) + ",q=2\x1b\\";
}

}  // namespace pcscreen::frontend::terminal
