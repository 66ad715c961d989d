// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// The video BIOS (interrupt 10h) as the driver uses it. Each call returns the registers the
// BIOS handed back where the caller needs them.
class VideoBios {
 public:
  explicit VideoBios(Door& door) : door_(door) {}

  void set_mode(std::uint8_t mode);                              // 00h
  void set_cursor_shape(std::uint16_t start_end);                // 01h, CX
  void set_cursor_position(std::uint8_t row, std::uint8_t col);  // 02h, page 0
  Regs read_cursor();  // 03h, page 0: CX shape, DX position
  // 06h with AL 0: clear the window (row0, col0)-(row1, col1) with attribute `attr`.
  void clear_window(std::uint8_t attr, std::uint8_t row0, std::uint8_t col0, std::uint8_t row1,
                    std::uint8_t col1);
  std::uint16_t read_char_attr();                 // 08h, page 0: AH attribute, AL char
  Regs get_mode();                                // 0Fh: AL mode, AH columns
  void read_all_palette_registers(FarPtr table);  // 1009h, 17 bytes at ES:DX
  void set_blink(bool blink);                     // 1003h, BL 1 blink, 0 intensity
  void set_dac_register(std::uint16_t index, std::uint8_t r, std::uint8_t g,
                        std::uint8_t b);        // 1010h
  Regs read_dac_register(std::uint16_t index);  // 1015h: DH red, CH green, CL blue
  void sum_dac_to_grey(std::uint16_t first, std::uint16_t count);  // 101Bh
  void load_rom_font(std::uint8_t subfunction);                    // 11h, AL 11h/12h/14h, BL 0
  Regs font_information(std::uint8_t selector);                    // 1130h, BH selector
  Regs ega_information();                                          // 12h, BL 10h
  void grey_summing_on();                                          // 12h, BL 33h, AL 0
  Regs display_combination();                                      // 1A00h
  Regs functionality_state(FarPtr buffer);                         // 1Bh, BX 0, ES:DI 64 bytes
  Regs state_size();                                               // 1C00h, CX 7
  void save_state(FarPtr buffer);                                  // 1C01h, CX 7
  void restore_state(FarPtr buffer);                               // 1C02h, CX 7
  FarPtr desqview_buffer(FarPtr buffer);                           // FEh, ES:DI in and out

 private:
  Regs call(Regs regs);
  Door& door_;
};

}  // namespace pcscreen::platform
