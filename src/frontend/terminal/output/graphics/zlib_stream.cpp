// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/graphics/zlib_stream.hpp"

#include <zlib.h>

namespace pcscreen::frontend::terminal {

// Compresses into a buffer of zlib's worst-case size, trimmed to the length compress2 reports, and
// falls back to stored blocks if compression fails.
std::string zlib_stream(const std::uint8_t* data, std::size_t size) {
  uLongf packed = compressBound(static_cast<uLong>(size));
  std::string out(packed, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &packed, data, static_cast<uLong>(size), 1) !=
      Z_OK) {
    return zlib_stored_stream(data, size);
  }
  out.resize(packed);
  return out;
}

}  // namespace pcscreen::frontend::terminal
