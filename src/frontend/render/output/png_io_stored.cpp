// SPDX-License-Identifier: MIT
// PNG without libpng, for the browser build: 8-bit RGB written with stored (uncompressed)
// deflate blocks, which every PNG reader takes. The files are larger than libpng's; the page
// compresses nothing it does not send.
#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "frontend/render/output/png_io.hpp"

namespace pcscreen::frontend {
namespace {

// Builds a PNG in memory without a compression library, and answers requests to read one with an
// exception. encode_png lays out the header and the rows, stored_zlib wraps the rows as a zlib
// stream, and chunk frames each part with its length and checksum. write_png encodes before it
// opens the file, so an empty picture throws without truncating a file already there.
constexpr std::array<std::uint8_t, 8> kSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // The bracket 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  // Most significant byte first, as PNG and the Adler-32 trailer need: 640 goes out as 00 02 80
  // after a leading 00.
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void chunk(std::vector<std::uint8_t>& out, const char* type,
           const std::vector<std::uint8_t>& data) {
  put32(out, static_cast<std::uint32_t>(data.size()));
  // Taken after the length is written, because the CRC covers the type and the data but not the
  // length.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  put32(out, crc32(out.data() + start, out.size() - start));
}

// The zlib stream of `raw` in stored blocks of at most 65535 bytes, with its Adler-32.
std::vector<std::uint8_t> stored_zlib(const std::vector<std::uint8_t>& raw) {
  std::vector<std::uint8_t> out{0x78, 0x01};
  constexpr std::size_t kBlock = 65535;
  std::size_t at = 0;
  // The body runs once even for empty input, since a deflate stream needs a final block. 70000
  // bytes give blocks of 65535 and 4465.
  do {
    const std::size_t n = std::min(kBlock, raw.size() - at);
    const bool last = at + n == raw.size();
    out.push_back(last ? 1 : 0);
    out.push_back(static_cast<std::uint8_t>(n));
    out.push_back(static_cast<std::uint8_t>(n >> 8));
    // The length is repeated as its ones' complement, low byte first: 5 is stored as 05 00 FA FF.
    out.push_back(static_cast<std::uint8_t>(~n));
    out.push_back(static_cast<std::uint8_t>(~n >> 8));
    out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
               raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
  } while (at < raw.size());
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (const std::uint8_t byte : raw) {
    // Reducing at each byte keeps both sums below 65521, so each fits its 16-bit half of the
    // trailer.
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  put32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::vector<std::uint8_t> encode_png(const RgbImage& image) {
  if (image.empty()) throw PngError("cannot encode PNG: the picture is empty");
  std::vector<std::uint8_t> out(kSignature.begin(), kSignature.end());
  std::vector<std::uint8_t> header;
  put32(header, static_cast<std::uint32_t>(image.width()));
  put32(header, static_cast<std::uint32_t>(image.height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  chunk(out, "IHDR", header);
  std::vector<std::uint8_t> raw;
  const std::size_t row = static_cast<std::size_t>(image.width()) * 3;
  raw.reserve((row + 1) * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    // Each row starts with its own filter byte, hence the row + 1 in the reserve above.
    raw.push_back(0);  // no filter
    raw.insert(raw.end(), image.row(y), image.row(y) + row);
  }
  chunk(out, "IDAT", stored_zlib(raw));
  chunk(out, "IEND", {});
  return out;
}

void write_png(const std::filesystem::path& path, const RgbImage& image) {
  const std::vector<std::uint8_t> bytes = encode_png(image);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) throw PngError("cannot write " + path.string() + ": " + std::strerror(errno));
  file.write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  // Flushing here brings a late write error to light while it can still be thrown; the destructor
  // would swallow it.
  if (!file.flush()) throw PngError("cannot write " + path.string() + ": write failed");
}

RgbImage read_png(const std::filesystem::path& path) {
  throw PngError("cannot read " + path.string() + ": this build reads no PNG files");
}

RgbImage decode_png(std::span<const std::uint8_t>) {
  throw PngError("cannot decode PNG: this build reads no PNG files");
}

}  // namespace pcscreen::frontend
