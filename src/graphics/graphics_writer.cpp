// SPDX-License-Identifier: MIT
#include "graphics/graphics_writer.hpp"

#include <algorithm>
#include <array>
#include <span>

#include "graphics/graphics_cursor.hpp"
#include "graphics/vga_registers.hpp"
#include "screen/cell_image.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

namespace {

// Paints cells [first, end) of one row, all of attribute `attribute`, from the right end
// leftwards. One latch load gives every cell its background; then each glyph line is one
// write in write mode 2 under the glyph byte as bit mask: the attribute's low nibble lands
// where the glyph has 1 bits and the latched background everywhere else.
void paint_run(driver::DriverState& state, const std::uint16_t* cells, std::uint16_t col,
               std::uint16_t first, std::uint16_t end, std::uint16_t top_line) {
  const GraphicsTables& tables = state.graphics.tables;
  platform::DisplayPorts& ports = state.pc.ports;
  platform::Door& door = state.pc.door;
  const auto attribute = static_cast<std::uint8_t>(cells[first] >> 8);
  const auto background = static_cast<std::uint8_t>(attribute >> 4);
  const std::uint16_t lines = std::min<std::uint16_t>(
      tables.cell_lines, static_cast<std::uint16_t>(kScreenLines - top_line));

  ports.write_graphics_controller(kBitMask, kAllBits);
  const FarPtr latch_byte = video_byte(std::uint32_t{tables.line_offset[top_line]} + col + end - 1);
  door.write8(latch_byte, background);
  static_cast<void>(door.read8(latch_byte));

  // Every glyph line of a cell is one line further down: when the line table says so for
  // this row, the run goes to the door as columns, each cell's glyph rows and first byte.
  const std::uint16_t first_line = tables.line_offset[top_line];
  bool uniform = true;
  for (std::uint16_t j = 1; j < lines; ++j) {
    uniform = uniform && tables.line_offset[top_line + j] == first_line + j * kBytesPerLine;
  }
  if (uniform) {
    std::array<platform::Door::RegisterColumn, kBytesPerLine> columns;
    std::size_t count = 0;
    for (std::uint16_t k = end; k-- > first;) {
      const auto character = static_cast<std::uint8_t>(cells[k] & 0xFF);
      columns[count++] = {
          std::span<const std::uint8_t>(&tables.glyph_store[tables.glyph_offset[character]], lines),
          video_byte(std::uint32_t{first_line} + col + k).offset};
    }
    door.write_columns_under_register(
        platform::DisplayPorts::kGraphicsController, kBitMask, kGraphicsSegment,
        std::span<const platform::Door::RegisterColumn>(columns.data(), count), kBytesPerLine,
        attribute);
    return;
  }

  // Otherwise line by line: each is the bit mask, then the byte under it.
  constexpr std::size_t kRunLines = 1024;
  std::array<std::uint8_t, kRunLines> masks;
  std::array<std::uint16_t, kRunLines> offsets;
  std::size_t pending = 0;
  const auto send = [&] {
    door.write_bytes_under_register(
        platform::DisplayPorts::kGraphicsController, kBitMask,
        std::span<const std::uint8_t>(masks.data(), pending), kGraphicsSegment,
        std::span<const std::uint16_t>(offsets.data(), pending), attribute);
    pending = 0;
  };
  for (std::uint16_t k = end; k-- > first;) {
    const auto character = static_cast<std::uint8_t>(cells[k] & 0xFF);
    const std::uint8_t* glyph = &tables.glyph_store[tables.glyph_offset[character]];
    const std::uint32_t byte_column = std::uint32_t{col} + k;
    for (std::uint16_t j = 0; j < lines; ++j) {
      if (pending == kRunLines) send();
      masks[pending] = glyph[j];
      offsets[pending] = video_byte(tables.line_offset[top_line + j] + byte_column).offset;
      ++pending;
    }
  }
  if (pending > 0) send();
}

}  // namespace

void graphics_writer(driver::DriverState& state, std::uint16_t col, std::uint16_t row,
                     std::uint16_t width, std::uint16_t height) {
  const auto w = static_cast<std::int16_t>(width);
  const auto h = static_cast<std::int16_t>(height);
  const GraphicsTables& tables = state.graphics.tables;
  if (w <= 0 || h <= 0 || !tables.built() || col >= kBytesPerLine) return;
  screen::CellImage shadow = screen::shadow_image(state);
  if (!shadow.exists()) return;

  const CursorOutOfTheWay cursor_guard(state);
  platform::Door& door = state.pc.door;
  constexpr std::uint16_t kGraphicsController = platform::DisplayPorts::kGraphicsController;
  const platform::Door::PortPair start[] = {{kGraphicsMode, kModeWrite2Read1},
                                            {kColourDontCare, 0x00}};
  door.out_pairs(kGraphicsController, start);

  const auto columns = static_cast<std::uint16_t>(std::min<int>(w, kBytesPerLine - col));
  const std::uint32_t max_cols = state.display.max_cols;
  std::array<std::uint16_t, kBytesPerLine> cells;  // a row's cells, at most a scan line's bytes
  for (std::int32_t y = 0; y < h; ++y) {
    const std::uint32_t r = std::uint32_t{row} + static_cast<std::uint32_t>(y);
    if (r >= tables.row_starts) break;
    const std::uint32_t source = r * max_cols + col;
    const std::uint32_t count = shadow.inside(source, columns);
    if (count == 0) break;
    shadow.read(source, std::span<std::uint16_t>(cells.data(), count));
    const std::uint16_t top_line = tables.row_line[r];
    for (std::uint16_t first = 0; first < count;) {
      const auto attribute = static_cast<std::uint8_t>(cells[first] >> 8);
      std::uint16_t end = first;
      while (end < count && static_cast<std::uint8_t>(cells[end] >> 8) == attribute)
        ++end;
      if (attribute != 0) paint_run(state, cells.data(), col, first, end, top_line);
      first = end;
    }
  }

  const platform::Door::PortPair rest[] = {
      {kBitMask, kAllBits}, {kGraphicsMode, kModeRest}, {kColourDontCare, kCareAllPlanes}};
  door.out_pairs(kGraphicsController, rest);
}

}  // namespace pcscreen::graphics
