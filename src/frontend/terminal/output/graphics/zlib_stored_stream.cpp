// SPDX-License-Identifier: MIT
#include <algorithm>

#include "frontend/terminal/output/graphics/zlib_stream.hpp"

namespace pcscreen::frontend::terminal {

std::string zlib_stored_stream(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMostStored = 65535;  // a stored block's length is 16 bits
  constexpr std::uint32_t kAdlerBase = 65521;
  std::string out = "\x78\x01";  // deflate with a 32K window, no dictionary
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(size - at, kMostStored);
    const bool last = at + length == size;
    out.push_back(last ? '\x01' : '\x00');  // BFINAL, and BTYPE 00: stored
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(reinterpret_cast<const char*>(data + at), length);
    for (std::size_t i = at; i < at + length; ++i) {
      a = (a + data[i]) % kAdlerBase;
      b = (b + a) % kAdlerBase;
    }
    at += length;
  } while (at < size);
  const std::uint32_t adler = (b << 16) | a;  // big-endian, after the last block
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((adler >> shift) & 0xFF));
  return out;
}

}  // namespace pcscreen::frontend::terminal
