// SPDX-License-Identifier: MIT
#include <zlib.h>

#include <stdexcept>

#include "frontend/terminal/output/pixels/zlib_stream.hpp"

namespace pcscreen::frontend::terminal {

std::string zlib_stream(const std::uint8_t* data, std::size_t size) {
  uLongf length = compressBound(static_cast<uLong>(size));
  std::string out(length, '\0');
  // Level 1: a screen of a few flat colours compresses almost as well as at 9, many times
  // faster, and a frame is compressed every time the picture changes.
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &length, data, static_cast<uLong>(size), 1) !=
      Z_OK) {
    throw std::runtime_error("zlib could not compress the picture");
  }
  out.resize(length);
  return out;
}

}  // namespace pcscreen::frontend::terminal
