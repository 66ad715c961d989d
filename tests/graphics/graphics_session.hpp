// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "host/client.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "pc/video/bios/rom_fonts.hpp"
#include "pc/video/vga.hpp"
#include "state/screen_info.hpp"

namespace pcscreen::graphics::testing {

inline pc::MachineConfig vga_with_rows(int rows) {
  pc::MachineConfig config = pc::MachineConfig::profile(pc::Adapter::kVgaColour);
  config.text_rows = rows;
  return config;
}

// A host session on a fresh emulated PC. What the tests check is read from the machine (planes,
// vector table, BIOS data) the way the display and the PC see it.
struct GraphicsSession {
  explicit GraphicsSession(const pc::MachineConfig& config = vga_with_rows(25))
      : session(config), machine(session.machine()), client(session.client()) {}

  driver::DriverState& state() { return session.driver().state(); }
  pc::Vga& vga() { return *machine.vga(); }

  void start(std::optional<std::string_view> options) { ASSERT_EQ(client.init(options), 0); }

  std::uint16_t info_word(display::ScreenInfo::Field field) {
    return machine.memory().read16(state().info.address().plus(field).linear());
  }
  void set_info_word(display::ScreenInfo::Field field, std::uint16_t value) {
    machine.memory().write16(state().info.address().plus(field).linear(), value);
  }
  std::uint8_t bios_mode() { return machine.bios_byte(0x49); }
  FarPtr tick_vector() { return FarPtr::from_packed(machine.memory().read32(0x1C * 4)); }

  // Colour numbers of the 8 pixels of byte column `col` on pixel line `line`.
  std::vector<std::uint8_t> byte_pixels(int col, int line) {
    std::vector<std::uint8_t> colours(8);
    for (int i = 0; i < 8; ++i)
      colours[static_cast<std::size_t>(i)] = vga().pixel(col * 8 + i, line);
    return colours;
  }
  // Colour numbers of the 8 x cell_lines pixels of a text cell, line by line.
  std::vector<std::uint8_t> cell_pixels(int col, int row, int cell_lines) {
    std::vector<std::uint8_t> colours;
    for (int j = 0; j < cell_lines; ++j)
      for (std::uint8_t c : byte_pixels(col, row * cell_lines + j))
        colours.push_back(c);
    return colours;
  }
  // Every plane byte of the screen, for comparing whole pictures.
  std::vector<std::uint8_t> planes() {
    std::vector<std::uint8_t> bytes;
    for (unsigned p = 0; p < 4; ++p)
      for (std::uint16_t offset = 0; offset < 480 * 80; ++offset)
        bytes.push_back(vga().plane_byte(p, offset));
    return bytes;
  }

  host::Session session;
  pc::Machine& machine;
  host::Client& client;
};

// The pixels a cell of `cell_lines` lines should show for a glyph of the ROM font of
// `font_height`: font rows on top, then the extension rows.
inline std::vector<std::uint8_t> expected_glyph(int font_height, int cell_lines, std::uint8_t ch) {
  const auto font = pc::rom_font(font_height);
  std::vector<std::uint8_t> rows;
  for (int j = 0; j < font_height; ++j)
    rows.push_back(font[static_cast<std::size_t>(ch * font_height + j)]);
  const bool extends = ch >= 0xB0 && ch <= 0xDF;
  while (static_cast<int>(rows.size()) < cell_lines)
    rows.push_back(extends ? rows[static_cast<std::size_t>(font_height - 1)] : 0x00);
  return rows;
}

// What those pixels should be for glyph rows painted in `fg` on `bg`.
inline std::vector<std::uint8_t> painted(const std::vector<std::uint8_t>& glyph, std::uint8_t fg,
                                         std::uint8_t bg) {
  std::vector<std::uint8_t> colours;
  for (std::uint8_t bits : glyph)
    for (int i = 0; i < 8; ++i)
      colours.push_back((bits & (0x80 >> i)) != 0 ? fg : bg);
  return colours;
}

}  // namespace pcscreen::graphics::testing
