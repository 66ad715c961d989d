// SPDX-License-Identifier: MIT
#include "graphics/pixel_operations.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "graphics/graphics_cursor.hpp"
#include "graphics/vga_registers.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

namespace {

// Entry i selects pixels i to 7 of a byte (left) or pixels 0 to i (right).
constexpr std::uint16_t kScreenPlanes = 4;
constexpr std::array<std::uint8_t, 8> left_masks{0xFF, 0x7F, 0x3F, 0x1F, 0x0F, 0x07, 0x03, 0x01};
constexpr std::array<std::uint8_t, 8> right_masks{0x80, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC, 0xFE, 0xFF};

// The pixel lines of `rows` text rows from text row `row` down, kept inside the screen.
struct LineSpan {
  std::uint16_t first = 0;
  std::uint16_t count = 0;
};

LineSpan cell_lines_of(const GraphicsTables& tables, std::uint16_t row, std::uint16_t rows) {
  if (row >= tables.row_starts) return {};
  const std::uint16_t first = tables.row_line[row];
  const std::uint32_t wanted = std::uint32_t{static_cast<std::uint8_t>(rows)} * tables.cell_lines;
  const std::uint32_t room = kScreenLines - first;
  return {first, static_cast<std::uint16_t>(wanted < room ? wanted : room)};
}

FarPtr line_byte(const GraphicsTables& tables, std::uint16_t line, std::uint16_t x) {
  return video_byte(std::uint32_t{tables.line_offset[line]} + x);
}

}  // namespace

std::uint16_t pixel_bytes(const driver::DriverState& state, std::uint16_t width, std::uint16_t rows,
                          std::uint16_t planes) {
  auto bytes = static_cast<std::uint16_t>((width & 0xFF) * state.graphics.tables.cell_lines);
  bytes = static_cast<std::uint16_t>(bytes * rows);
  return static_cast<std::uint16_t>(bytes * planes);
}

void capture_pixels(driver::DriverState& state, std::uint16_t x, std::uint16_t row,
                    std::uint16_t width, std::uint16_t rows, std::uint16_t planes, FarPtr dest) {
  const GraphicsTables& tables = state.graphics.tables;
  const LineSpan lines = cell_lines_of(tables, row, rows);
  if (lines.count == 0 || static_cast<std::int16_t>(width) <= 0) return;
  const CursorOutOfTheWay cursor_guard(state);
  const std::uint16_t plane_rows = planes == 0 ? 1 : planes;
  // The screen has four planes: plane rows past them keep the layout but are not captured.
  const std::uint16_t captured = std::min<std::uint16_t>(plane_rows, kScreenPlanes);
  std::vector<std::uint8_t> bytes(width);
  std::uint32_t out = 0;
  for (std::uint16_t l = lines.first; l < lines.first + lines.count; ++l) {
    for (std::uint16_t p = 0; p < captured; ++p) {
      state.pc.ports.write_graphics_controller(kReadMapSelect, static_cast<std::uint8_t>(p));
      state.pc.door.read_bytes(line_byte(tables, l, x), bytes);
      state.pc.door.write_bytes(dest.plus(out + std::uint32_t{p} * width), bytes);
    }
    out += std::uint32_t{plane_rows} * width;
  }
  state.pc.ports.write_graphics_controller(kReadMapSelect, 0xFF);
}

void draw_pixels(driver::DriverState& state, std::uint16_t x, std::uint16_t row,
                 std::uint16_t stride, std::uint16_t width, std::uint16_t rows,
                 std::uint16_t planes, FarPtr src) {
  const GraphicsTables& tables = state.graphics.tables;
  const LineSpan lines = cell_lines_of(tables, row, rows);
  if (lines.count == 0 || planes == 0 || static_cast<std::int16_t>(width) <= 0) return;
  const CursorOutOfTheWay cursor_guard(state);
  const std::uint8_t first_mask = planes == 1 ? kAllPlanes : 0x01;
  std::vector<std::uint8_t> bytes(width);
  // Plane rows past the screen's four planes would be written with a map mask that enables
  // no plane: they are skipped, and the source still advances over them.
  const std::uint16_t drawn = std::min<std::uint16_t>(planes, kScreenPlanes);
  std::uint32_t in = 0;
  for (std::uint16_t l = lines.first; l < lines.first + lines.count; ++l) {
    std::uint8_t mask = first_mask;
    for (std::uint16_t p = 0; p < drawn; ++p) {
      state.pc.ports.write_sequencer(kMapMask, mask);
      state.pc.door.read_bytes(src.plus(in + std::uint32_t{p} * stride), bytes);
      state.pc.door.write_bytes(line_byte(tables, l, x), bytes);
      mask = static_cast<std::uint8_t>(mask << 1);
    }
    in += std::uint32_t{planes} * stride;
  }
  state.pc.ports.write_sequencer(kMapMask, kAllPlanes);
}

void fill_pixels(driver::DriverState& state, std::uint16_t x, std::uint16_t row,
                 std::uint16_t width, std::uint16_t rows, std::uint16_t white) {
  const GraphicsTables& tables = state.graphics.tables;
  const LineSpan lines = cell_lines_of(tables, row, rows);
  if (lines.count == 0 || static_cast<std::int16_t>(width) <= 0) return;
  const CursorOutOfTheWay cursor_guard(state);
  const std::vector<std::uint8_t> bytes(width, white != 0 ? 0xFF : 0x00);
  for (std::uint16_t l = lines.first; l < lines.first + lines.count; ++l)
    state.pc.door.write_bytes(line_byte(tables, l, x), bytes);
}

void xor_band(driver::DriverState& state, std::uint16_t x, std::uint16_t y, std::uint16_t width,
              std::uint16_t height) {
  const GraphicsTables& tables = state.graphics.tables;
  if (static_cast<std::int16_t>(height) <= 2 || y >= kScreenLines || !tables.built()) return;
  const auto b0 = static_cast<std::uint16_t>(x >> 3);
  if (b0 >= kBytesPerLine) return;
  const CursorOutOfTheWay cursor_guard(state);
  platform::Door& door = state.pc.door;
  const auto e = static_cast<std::uint16_t>(x + width + 1);
  const auto n = static_cast<std::int16_t>((e >> 3) - b0);
  // Each line gets its left byte, then `middle` bytes of FFh (the pairs and the odd byte), then
  // its right byte. Only bytes inside the 80 of the line are touched: a byte past them would be
  // the start of the next line, and the work stays bounded by the screen.
  const int pairs = (n >> 1) - 1;
  const std::uint32_t middle = 2u * static_cast<std::uint32_t>(std::max(pairs, 0)) + (n & 1);
  const std::uint32_t right = b0 + 1u + middle;
  const std::uint32_t middle_end = std::min<std::uint32_t>(right, kBytesPerLine);
  // A read-modify-write in the rest state: the byte read is the selected plane's, and the
  // result goes to all four planes.
  const auto invert = [&door](FarPtr at, std::uint8_t mask) {
    door.write8(at, static_cast<std::uint8_t>(door.read8(at) ^ mask));
  };
  const std::uint32_t last = std::min<std::uint32_t>(std::uint32_t{y} + height - 1, kScreenLines);
  for (std::uint32_t l = y; l < last; ++l) {
    const auto line = static_cast<std::uint16_t>(l);
    invert(line_byte(tables, line, b0), left_masks[x & 7]);
    for (std::uint32_t b = b0 + 1u; b < middle_end; ++b)
      invert(line_byte(tables, line, static_cast<std::uint16_t>(b)), 0xFF);
    if (right < kBytesPerLine) {
      invert(line_byte(tables, line, static_cast<std::uint16_t>(right)), right_masks[e & 7]);
    }
  }
}

}  // namespace pcscreen::graphics
