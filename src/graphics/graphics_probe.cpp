// SPDX-License-Identifier: MIT
#include "graphics/graphics_probe.hpp"

#include <array>
#include <span>

#include "display/display_types.hpp"
#include "state/attribute_state.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

namespace {

// A ROM font for one text row count, and the video BIOS numbers to reach it.
struct FontEntry {
  std::uint8_t rows;      // BIOS text rows (0 ends the table)
  std::uint8_t height;    // bytes per glyph
  std::uint8_t selector;  // 1130h, BH
  std::uint8_t reload;    // 11h, AL: reload the font and set the matching row count
};

constexpr std::array<FontEntry, 4> font_table{{
    {25, 16, 6, 0x14},
    {28, 14, 2, 0x11},
    {50, 8, 3, 0x12},
    {0, 0, 0, 0},
}};

// The shade, line-drawing and block characters reach down to the bottom of a cell taller than
// their font; every other glyph stands at the top with blank lines below.
constexpr bool extends_down(unsigned ch) {
  return ch >= 0xB0 && ch <= 0xDF;
}

bool is_vga(std::uint16_t type) {
  return type == display::DT_VGA_COLOR || type == display::DT_VGA_MONO ||
         type == display::DT_VGA_BW;
}

const FontEntry* find_font(std::uint8_t bios_rows) {
  for (const FontEntry& entry : font_table) {
    if (entry.rows == 0) break;
    if (entry.rows == bios_rows) return &entry;
  }
  return nullptr;
}

void build_glyphs(driver::DriverState& state, const FontEntry& font) {
  GraphicsTables& tables = state.graphics.tables;
  const platform::Regs where = state.pc.video.font_information(font.selector);
  const FarPtr first{where.bp, where.es};
  std::array<std::uint8_t, 256 * 16> rom{};
  const std::span<std::uint8_t> font_bytes(rom.data(), std::size_t{256} * font.height);
  state.pc.door.read_bytes(first, font_bytes);

  std::uint16_t p = 0;
  for (unsigned ch = 0; ch < 256; ++ch) {
    tables.glyph_offset[ch] = p;
    const std::uint8_t* glyph = &font_bytes[std::size_t{ch} * font.height];
    for (unsigned j = 0; j < font.height; ++j)
      tables.glyph_store[p++] = glyph[j];
    const std::uint8_t filler = extends_down(ch) ? glyph[font.height - 1] : 0x00;
    for (unsigned j = font.height; j < tables.cell_lines; ++j)
      tables.glyph_store[p++] = filler;
  }
}

void build_line_tables(GraphicsTables& tables) {
  tables.row_starts = 0;
  for (std::uint16_t l = 0; l < kScreenLines; ++l) {
    tables.line_offset[l] = static_cast<std::uint16_t>(l * kBytesPerLine);
    if (l % tables.cell_lines == 0) tables.row_line[tables.row_starts++] = l;
  }
}

void fill_screen_info(display::ScreenInfo& info, std::uint16_t cell_lines) {
  using display::ScreenInfo;
  info.set(ScreenInfo::kPixelWidth, 640);
  info.set(ScreenInfo::kPixelHeight, kScreenLines);
  info.set(ScreenInfo::kCellWidth, 8);
  info.set(ScreenInfo::kCellHeight, cell_lines);
  info.set(ScreenInfo::kMetricX, 67);
  info.set(ScreenInfo::kMetricY, 67);
  info.set(ScreenInfo::kGfxCellWidth, 8);
  info.set(ScreenInfo::kGfxCellHeight, cell_lines);
  info.set(ScreenInfo::kPlanes, 4);
}

}  // namespace

std::uint16_t graphics_probe(driver::DriverState& state) {
  display::ScreenInfo& info = state.info;
  if (!is_vga(info.type())) return display::graphics_limits_word;
  const auto bios_rows = static_cast<std::uint8_t>(state.pc.video.font_information(0).dl() + 1);
  const FontEntry* font = find_font(bios_rows);
  if (font == nullptr) return display::graphics_limits_word;

  // The cell height comes from the rows field. On VGA firmware it equals the BIOS row count;
  // should the two differ, a cell must still hold the whole font and fit the glyph store, or
  // the display is treated as having no graphics and nothing is written.
  const std::uint16_t rows = info.rows();
  if (rows == 0) return display::graphics_limits_word;
  const auto cell_lines = static_cast<std::uint16_t>(kScreenLines / rows);
  if (cell_lines < font->height || cell_lines > kMaxCellLines) {
    return display::graphics_limits_word;
  }

  GraphicsTables& tables = state.graphics.tables;
  tables.cell_lines = cell_lines;
  tables.font_reload = font->reload;
  build_glyphs(state, *font);

  info.set(display::ScreenInfo::kGraphicsKind, 4);
  if (info.columns() > 80) info.set(display::ScreenInfo::kGraphicsKind, 0);
  fill_screen_info(info, cell_lines);
  build_line_tables(tables);
  return display::graphics_limits_word;
}

}  // namespace pcscreen::graphics
