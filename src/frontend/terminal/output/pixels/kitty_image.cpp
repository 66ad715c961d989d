// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/pixels/kitty_image.hpp"

#include <algorithm>
#include <cstdint>

#include "frontend/terminal/output/pixels/zlib_stream.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// The most base64 bytes one graphics command may carry.
constexpr std::size_t kChunk = 4096;

}  // namespace

// Packs three bytes into a 24-bit number and takes four 6-bit digits from the top: 0x4D 0x61 0x6E
// gives 19, 22, 5, 46, which is TWFu.
std::string base64(const std::string& bytes) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t n = (std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16) |
                            (std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8) |
                            static_cast<std::uint8_t>(bytes[i + 2]);
    for (int shift = 18; shift >= 0; shift -= 6)
      out.push_back(kAlphabet[(n >> shift) & 0x3F]);
  }
  // Between 0 and 2 bytes remain. The missing ones count as zero bits and their digits become
  // padding, so 0x4D 0x61 alone gives TWE=.
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    std::uint32_t n = std::uint32_t{static_cast<std::uint8_t>(bytes[i])} << 16;
    if (left == 2) n |= std::uint32_t{static_cast<std::uint8_t>(bytes[i + 1])} << 8;
    out.push_back(kAlphabet[(n >> 18) & 0x3F]);
    out.push_back(kAlphabet[(n >> 12) & 0x3F]);
    out.push_back(left == 2 ? kAlphabet[(n >> 6) & 0x3F] : '=');
    out.push_back('=');
  }
  return out;
}

// Compresses the whole picture before cutting it up, so the chunks are pieces of a single stream
// and mean something only together and in order.
std::string kitty_image(const RgbImage& picture, unsigned id, int y_offset, int z) {
  const std::string payload = base64(zlib_stream(picture.bytes().data(), picture.bytes().size()));
  std::string out;
  out.reserve(payload.size() + payload.size() / kChunk * 12 + 64);
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    // A payload of 5000 characters goes out as 4096 with m=1 and then 904 with m=0; one of exactly
    // 4096 is a single command with no empty one after it.
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,C=1,q=2,i=";
      out += std::to_string(id);
      out += ",s=";
      out += std::to_string(picture.width());
      out += ",v=";
      out += std::to_string(picture.height());
      // The protocol takes an absent Y or z as 0, so leaving them out changes nothing.
      if (y_offset != 0) {
        out += ",Y=";
        out += std::to_string(y_offset);
      }
      if (z != 0) {
        out += ",z=";
        out += std::to_string(z);
      }
      // The m key follows in every command, so the first one's key list has to end in a comma.
      out += ',';
    }
    out += last ? "m=0;" : "m=1;";
    // The inner min keeps the unsigned subtraction from wrapping below zero.
    out.append(payload, at, std::min(kChunk, payload.size() - std::min(at, payload.size())));
    out += "\x1b\\";
    if (last) break;
  }
  return out;
}

std::string kitty_delete(unsigned id) {
  std::string out = "\x1b_Ga=d,d=I,q=2,i=";
  out += std::to_string(id);
  out += "\x1b\\";
  return out;
}

}  // namespace pcscreen::frontend::terminal
