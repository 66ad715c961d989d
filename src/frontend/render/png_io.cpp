/*
 * Converts between RgbImage and PNG through libpng's simplified API, to and from a file or a block
 * of memory. Writers describe the image and hand over its pixels; readers let libpng parse the
 * header first, then share one routine that fetches the pixels as 8-bit RGB. Failures reported by
 * libpng become PngError carrying its message.
 */
#include "frontend/render/png_io.hpp"

#include <png.h>

#include <cstring>
#include <string>

namespace pcscreen::frontend {
namespace {

// The simplified libpng interface keeps its state in png_image; it must be released on every
// path out, including errors.
class PngImage {
 public:
  PngImage() {
    // Zeroing leaves the opaque pointer null, so freeing is harmless even if no read or write
    // began; libpng rejects a version that doesn't match.
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  // A copy would share libpng's opaque state and free it twice.
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  png_image* get() { return &image_; }
  png_image& operator*() { return image_; }
  std::string message() const { return image_.message; }

 private:
  png_image image_;
};

void describe(PngImage& png, const RgbImage& image) {
  (*png).width = static_cast<png_uint_32>(image.width());
  (*png).height = static_cast<png_uint_32>(image.height());
  (*png).format = PNG_FORMAT_RGB;
}

// Needs a begun read, which has filled in width and height. The format must be set before
// PNG_IMAGE_SIZE, which depends on it: 3 x 2 pixels take 18 bytes.
RgbImage finish_read(PngImage& png, const std::string& what) {
  (*png).format = PNG_FORMAT_RGB;
  RgbImage image(static_cast<int>((*png).width), static_cast<int>((*png).height));
  // Output has no alpha channel, so transparent pixels are blended onto black.
  png_color black{0, 0, 0};
  // The image has no rows to receive when it is empty; libpng still needs a buffer.
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(*png));
  if (!png_image_finish_read(png.get(), &black, buffer.data(), 0, nullptr)) {
    throw PngError(what + ": " + png.message());
  }
  for (int y = 0; y < image.height(); ++y) {
    // Widening y first keeps the offset from overflowing int.
    std::memcpy(image.row(y), buffer.data() + static_cast<std::size_t>(y) * image.width() * 3,
                static_cast<std::size_t>(image.width()) * 3);
  }
  return image;
}

}  // namespace

void write_png(const std::filesystem::path& path, const RgbImage& image) {
  PngImage png;
  describe(png, image);
  if (!png_image_write_to_file(png.get(), path.c_str(), 0, image.bytes().data(), 0, nullptr)) {
    throw PngError("cannot write " + path.string() + ": " + png.message());
  }
}

std::vector<std::uint8_t> encode_png(const RgbImage& image) {
  PngImage png;
  describe(png, image);
  png_alloc_size_t size = 0;
  // A sizing pass: this macro takes the image and size themselves, not pointers, and stores the
  // byte count needed.
  if (!png_image_write_get_memory_size(*png, size, 0, image.bytes().data(), 0, nullptr)) {
    throw PngError("cannot encode PNG: " + png.message());
  }
  std::vector<std::uint8_t> bytes(size);
  if (!png_image_write_to_memory(png.get(), bytes.data(), &size, 0, image.bytes().data(), 0,
                                 nullptr)) {
    throw PngError("cannot encode PNG: " + png.message());
  }
  // The second pass sets size to the bytes actually written.
  bytes.resize(size);
  return bytes;
}

RgbImage read_png(const std::filesystem::path& path) {
  PngImage png;
  if (!png_image_begin_read_from_file(png.get(), path.c_str())) {
    throw PngError("cannot read " + path.string() + ": " + png.message());
  }
  return finish_read(png, "cannot read " + path.string());
}

RgbImage decode_png(std::span<const std::uint8_t> bytes) {
  PngImage png;
  if (!png_image_begin_read_from_memory(png.get(), bytes.data(), bytes.size())) {
    throw PngError("cannot decode PNG: " + png.message());
  }
  return finish_read(png, "cannot decode PNG");
}

}  // namespace pcscreen::frontend
