// SPDX-License-Identifier: MIT
#include "frontend/render/output/png_io.hpp"

#include <png.h>

#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

namespace pcscreen::frontend {
namespace {

// The simplified libpng interface keeps its state in png_image; it must be released on every
// path out, including errors.
class PngImage {
 public:
  PngImage() {
    std::memset(&image_, 0, sizeof image_);
    image_.version = PNG_IMAGE_VERSION;
  }
  ~PngImage() { png_image_free(&image_); }
  PngImage(const PngImage&) = delete;
  PngImage& operator=(const PngImage&) = delete;

  png_image* get() { return &image_; }
  png_image& operator*() { return image_; }
  std::string message() const { return image_.message; }

 private:
  png_image image_;
};

RgbImage finish_read(PngImage& png, const std::string& what) {
  (*png).format = PNG_FORMAT_RGB;
  RgbImage image(static_cast<int>((*png).width), static_cast<int>((*png).height));
  png_color black{0, 0, 0};
  // The image has no rows to receive when it is empty; libpng still needs a buffer.
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(*png));
  if (!png_image_finish_read(png.get(), &black, buffer.data(), 0, nullptr)) {
    throw PngError(what + ": " + png.message());
  }
  for (int y = 0; y < image.height(); ++y) {
    std::memcpy(image.row(y), buffer.data() + static_cast<std::size_t>(y) * image.width() * 3,
                static_cast<std::size_t>(image.width()) * 3);
  }
  return image;
}

// Pictures of the screen are written for people to look at and attach: at most 256 colours
// go out as a palette PNG (one byte a pixel, no filter), and zlib works at level 6, its own
// balance of size and speed; more colours go out as RGB with the filters libpng chooses.
constexpr int kCompressionLevel = 6;

// A picture of at most 256 colours as palette indexes.
struct IndexedImage {
  std::vector<png_color> palette;
  std::vector<std::uint8_t> indexes;  // one a pixel, row by row
};

// The picture's colours in order of first appearance, or nothing when there are more than
// 256. Screens come in runs of one colour, so the colour of the pixel before is tried first.
std::optional<IndexedImage> indexed_image(const RgbImage& image) {
  constexpr std::size_t kSlots = 1024;  // open addressing, at most a quarter full
  std::array<std::uint32_t, kSlots> keys{};
  std::array<std::uint8_t, kSlots> values{};
  IndexedImage out;
  out.indexes.resize(image.bytes().size() / 3);
  const std::uint8_t* pixel = image.bytes().data();
  std::uint32_t last_key = 0;  // keys are colour + 1, so 0 is no colour
  std::uint8_t last_index = 0;
  for (std::uint8_t& index : out.indexes) {
    const std::uint32_t key =
        (std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | std::uint32_t{pixel[2]}) +
        1;
    pixel += 3;
    if (key != last_key) {
      std::size_t slot = (key * 2654435761u) >> 22;
      while (keys[slot] != 0 && keys[slot] != key)
        slot = (slot + 1) & (kSlots - 1);
      if (keys[slot] == 0) {
        if (out.palette.size() == 256) return std::nullopt;
        keys[slot] = key;
        values[slot] = static_cast<std::uint8_t>(out.palette.size());
        out.palette.push_back({pixel[-3], pixel[-2], pixel[-1]});
      }
      last_key = key;
      last_index = values[slot];
    }
    index = last_index;
  }
  return out;
}

void append_to_vector(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

// libpng reports errors by a long jump back to the setjmp of the writer; the message is kept
// here for the exception thrown once the writer has released libpng's state.
struct WriteErrors {
  char message[256] = "unknown libpng error";
};

void on_error(png_structp png, png_const_charp message) {
  auto* errors = static_cast<WriteErrors*>(png_get_error_ptr(png));
  std::snprintf(errors->message, sizeof errors->message, "%s", message);
  png_longjmp(png, 1);
}

void on_warning(png_structp, png_const_charp) {}

// Writes rows through libpng's full interface; no C++ object is made or destroyed between the
// setjmp and a long jump to it. Returns false, with the error in `errors`, on failure.
bool write_rows(int width, int height, bool indexed, const png_color* palette, int palette_size,
                const std::uint8_t* pixels, std::size_t row_bytes, std::vector<std::uint8_t>& out,
                WriteErrors& errors) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, on_error, on_warning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
    return false;
  }
  png_set_write_fn(png, &out, append_to_vector, nullptr);
  png_set_compression_level(png, kCompressionLevel);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (indexed) {
    png_set_PLTE(png, info, palette, palette_size);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, pixels + static_cast<std::size_t>(y) * row_bytes);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

void write_png(const std::filesystem::path& path, const RgbImage& image) {
  const std::vector<std::uint8_t> bytes = encode_png(image);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    throw PngError("cannot write " + path.string() + ": " + std::strerror(errno));
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) throw PngError("cannot write " + path.string() + ": write failed");
}

std::vector<std::uint8_t> encode_png(const RgbImage& image) {
  std::vector<std::uint8_t> bytes;
  WriteErrors errors;
  const std::optional<IndexedImage> indexed = indexed_image(image);
  const bool written =
      indexed ? write_rows(image.width(), image.height(), true, indexed->palette.data(),
                           static_cast<int>(indexed->palette.size()), indexed->indexes.data(),
                           static_cast<std::size_t>(image.width()), bytes, errors)
              : write_rows(image.width(), image.height(), false, nullptr, 0, image.bytes().data(),
                           image.row_bytes(), bytes, errors);
  if (!written) throw PngError(std::string("cannot encode PNG: ") + errors.message);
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
