// SPDX-License-Identifier: MIT
#include <algorithm>

#include "frontend/terminal/output/pixels/zlib_stream.hpp"

namespace pcscreen::frontend::terminal {

// Wraps the bytes in a zlib stream without compressing them: a two-byte header, stored deflate
// blocks of at most 65535 bytes, then the Adler-32 of the input, high byte first.
std::string zlib_stream(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kMostStored = 65535;
  std::string out = "\x78\x01";  // deflate, 32K window, no dictionary, fastest
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  std::size_t at = 0;
  // Runs at least once, so empty input still gets its one final block, of length 0.
  do {
    const std::size_t length = std::min(size - at, kMostStored);
    const bool last = at + length == size;
    out.push_back(last ? '\x01' : '\x00');
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    // The length's ones' complement, low byte first: for length 5, FA FF after 05 00.
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(reinterpret_cast<const char*>(data + at), length);
    for (std::size_t i = at; i < at + length; ++i) {
      a = (a + data[i]) % 65521;
      b = (b + a) % 65521;
    }
    at += length;
  } while (at < size);
  const std::uint32_t adler = (b << 16) | a;
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<char>((adler >> shift) & 0xFF));
  return out;
}

}  // namespace pcscreen::frontend::terminal
