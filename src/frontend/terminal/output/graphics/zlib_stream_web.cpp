// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/graphics/zlib_stream.hpp"

namespace pcscreen::frontend::terminal {

// Passes the bytes straight to the stored-block writer, so the output is never compressed.
std::string zlib_stream(const std::uint8_t* data, std::size_t size) {
  return zlib_stored_stream(data, size);
}

}  // namespace pcscreen::frontend::terminal
