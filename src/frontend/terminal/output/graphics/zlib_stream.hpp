// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace pcscreen::frontend::terminal {

// `size` bytes as a zlib stream (RFC 1950), for a kitty graphics image sent with o=z. Native
// builds compress with zlib at level 1 (a screen's flat colours pack almost as small as at
// level 6, at a fraction of the time); the browser build, which has no zlib and no terminal
// to send to, writes stored blocks.
std::string zlib_stream(const std::uint8_t* data, std::size_t size);

// The same bytes in stored (uncompressed) deflate blocks, which every zlib reader takes.
std::string zlib_stored_stream(const std::uint8_t* data, std::size_t size);

}  // namespace pcscreen::frontend::terminal
