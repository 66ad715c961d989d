// SPDX-License-Identifier: MIT
#include "platform/video_bios.hpp"

namespace pcscreen::platform {

namespace {
// Turns each request into one interrupt 10h, with the function in AH and a subfunction or argument
// in AL where there is one. call() raises the interrupt on its own copy of the registers and
// returns that copy, which methods with an answer hand on or unpack. Buffers travel with their
// segment in ES, but the offset goes in DX, BX or DI depending on the function.
constexpr std::uint8_t kVideo = 0x10;
}

Regs VideoBios::call(Regs regs) {
  door_.interrupt(kVideo, regs);
  return regs;
}

void VideoBios::set_mode(std::uint8_t mode) {
  // Widening the byte leaves AH at 0, which is the set-mode function.
  call(Regs{.ax = mode});
}

void VideoBios::set_cursor_shape(std::uint16_t start_end) {
  call(Regs{.ax = 0x0100, .cx = start_end});
}

void VideoBios::set_cursor_position(std::uint8_t row, std::uint8_t col) {
  // Row in DH, column in DL: row 5, column 10 gives DX 050Ah.
  call(Regs{.ax = 0x0200, .bx = 0, .dx = static_cast<std::uint16_t>((row << 8) | col)});
}

Regs VideoBios::read_cursor() {
  return call(Regs{.ax = 0x0300, .bx = 0});
}

void VideoBios::clear_window(std::uint8_t attr, std::uint8_t row0, std::uint8_t col0,
                             std::uint8_t row1, std::uint8_t col1) {
  // Both corners belong to the window: a full 80 by 25 screen ends at row 24, column 79, so DX is
  // 184Fh.
  call(Regs{.ax = 0x0600,
            .bx = static_cast<std::uint16_t>(attr << 8),
            .cx = static_cast<std::uint16_t>((row0 << 8) | col0),
            .dx = static_cast<std::uint16_t>((row1 << 8) | col1)});
}

std::uint16_t VideoBios::read_char_attr() {
  return call(Regs{.ax = 0x0800, .bx = 0}).ax;
}

Regs VideoBios::get_mode() {
  return call(Regs{.ax = 0x0F00});
}

void VideoBios::read_all_palette_registers(FarPtr table) {
  call(Regs{.ax = 0x1009, .dx = table.offset, .es = table.segment});
}

void VideoBios::set_blink(bool blink) {
  call(Regs{.ax = 0x1003, .bx = static_cast<std::uint16_t>(blink ? 1 : 0)});
}

void VideoBios::set_dac_register(std::uint16_t index, std::uint8_t r, std::uint8_t g,
                                 std::uint8_t b) {
  // Red goes in DH, green in CH and blue in CL.
  call(Regs{.ax = 0x1010,
            .bx = index,
            .cx = static_cast<std::uint16_t>((g << 8) | b),
            .dx = static_cast<std::uint16_t>(r << 8)});
}

Regs VideoBios::read_dac_register(std::uint16_t index) {
  return call(Regs{.ax = 0x1015, .bx = index});
}

void VideoBios::sum_dac_to_grey(std::uint16_t first, std::uint16_t count) {
  call(Regs{.ax = 0x101B, .bx = first, .cx = count});
}

void VideoBios::load_rom_font(std::uint8_t subfunction) {
  call(Regs{.ax = static_cast<std::uint16_t>(0x1100 | subfunction), .bx = 0});
}

Regs VideoBios::font_information(std::uint8_t selector) {
  return call(Regs{.ax = 0x1130, .bx = static_cast<std::uint16_t>(selector << 8)});
}

Regs VideoBios::ega_information() {
  // BL picks the service under function 12h: 10h here, 33h in grey_summing_on().
  return call(Regs{.ax = 0x1200, .bx = 0x0010});
}

void VideoBios::grey_summing_on() {
  call(Regs{.ax = 0x1200, .bx = 0x0033});
}

Regs VideoBios::display_combination() {
  return call(Regs{.ax = 0x1A00});
}

Regs VideoBios::functionality_state(FarPtr buffer) {
  return call(Regs{.ax = 0x1B00, .bx = 0, .di = buffer.offset, .es = buffer.segment});
}

Regs VideoBios::state_size() {
  // CX 7 asks for all three parts: hardware state, BIOS data and DAC. save_state() and
  // restore_state() must use the same mask, or this size would not match the buffer.
  return call(Regs{.ax = 0x1C00, .cx = 7});
}

void VideoBios::save_state(FarPtr buffer) {
  call(Regs{.ax = 0x1C01, .bx = buffer.offset, .cx = 7, .es = buffer.segment});
}

void VideoBios::restore_state(FarPtr buffer) {
  call(Regs{.ax = 0x1C02, .bx = buffer.offset, .cx = 7, .es = buffer.segment});
}

FarPtr VideoBios::desqview_buffer(FarPtr buffer) {
  const Regs out = call(Regs{.ax = 0xFE00, .di = buffer.offset, .es = buffer.segment});
  // If nothing changes ES:DI, the result is the buffer passed in.
  return {out.di, out.es};
}

}  // namespace pcscreen::platform
