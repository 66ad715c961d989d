// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "pc/core/adapter_traits.hpp"
#include "pc/core/bios_data_area.hpp"
#include "pc/core/machine_config.hpp"
#include "pc/core/machine_core.hpp"
#include "pc/video/bios/video_modes.hpp"
#include "pc/video/video_ports.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {

// The video BIOS, interrupt 10h. Like a real ROM it keeps its state in the BIOS data area and
// in the adapter's registers, which it drives only through the ports and video memory; nothing
// it does could leave the two disagreeing.
//
// Which functions answer depends on the adapter, as on the real firmware: the MDA, CGA and
// Hercules BIOS knows functions 00h-0Fh; the EGA adds 10h-13h; the MCGA and VGA add 1Ah and
// 1Bh; the VGA alone 1Ch. A function the firmware does not know returns the registers as they
// came, which is how callers detect it.
class VideoBios {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  VideoBios(MachineCore& core, const MachineConfig& config);

  // Points interrupt 10h (and 1Fh, 43h at the ROM fonts) at this BIOS.
  void install();
  // The routine behind interrupt 10h.
  void handle(platform::Regs& regs);

  // --- the machine's power-on steps ---
  // Sets up the BIOS data that the video BIOS owns and sets the power-on mode with its rows and
  // columns, as the ROM's initialisation and a mode utility would.
  void power_on();

  AdapterFamily family() const { return traits_.family; }

 private:
  // --- text functions (video_bios.cpp) ---
  void set_cursor_type(std::uint16_t start_end);
  void set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t col);
  void program_cursor_location();
  void select_page(std::uint8_t page);
  struct ScrollWindow {
    int top, left, bottom, right;
    int lines;  // 1 to the window's height
    bool up;
  };
  void scroll(platform::Regs& regs, bool up);
  void scroll_window(std::uint8_t page, const ScrollWindow& window, std::uint8_t fill);
  void scroll_pixels(const ScrollWindow& window, std::uint8_t colour);
  void read_char_attr(platform::Regs& regs);
  void write_chars(platform::Regs& regs, bool with_attribute);
  void teletype(platform::Regs& regs);
  // One character as the teletype shows it at the cursor of `page`: BEL, BS, LF and CR move the
  // cursor, others are drawn (text: with `colour` as the attribute when `with_attribute`;
  // graphics: in `colour`), the cursor wraps at the end of the row and the screen scrolls up
  // from the last row.
  void teletype_step(std::uint8_t page, std::uint8_t code, std::uint8_t colour,
                     bool with_attribute);
  // --- write string, function 13h (video_bios_write_string.cpp) ---
  void write_string(const platform::Regs& regs);
  // --- pixels in the planar modes, functions 0Ch and 0Dh (video_bios_pixels.cpp) ---
  std::optional<std::uint32_t> planar_pixel_address(std::uint8_t page, std::uint16_t x,
                                                    std::uint16_t y) const;
  void write_pixel(const platform::Regs& regs);
  void read_pixel(platform::Regs& regs);
  // --- characters in the graphics mode (video_bios_graphics_text.cpp) ---
  void draw_graphics_char(std::uint8_t row, std::uint8_t col, std::uint8_t code,
                          std::uint8_t colour);
  std::uint8_t read_graphics_char(std::uint8_t row, std::uint8_t col);
  void get_mode(platform::Regs& regs);
  std::uint32_t cell_address(std::uint8_t page, std::uint8_t row, std::uint8_t col) const;
  std::uint8_t rows() const;
  std::uint16_t columns() const;

  // --- mode set (video_bios_mode_set.cpp) ---
  void set_mode(platform::Regs& regs);
  bool set_mode(std::uint8_t mode, bool keep_memory);
  void program_6845(const VideoModeParams& p);
  void program_ega_vga(const VideoModeParams& p);
  void load_default_dac(const VideoModeParams& p);
  void clear_memory(const VideoModeParams& p);
  void store_mode_data(const VideoModeParams& p, bool keep_memory);
  TextLines text_lines() const;
  void widen_text(std::uint16_t columns);

  // --- palette and DAC, function 10h (video_bios_palette.cpp) ---
  void palette(platform::Regs& regs);
  void set_blink(bool blink);
  void write_dac(std::uint8_t index, DacColour colour);
  bool grey_summing() const;

  // --- character generator, function 11h (video_bios_fonts.cpp) ---
  void character_generator(platform::Regs& regs);
  void load_text_font(int height);
  void font_information(platform::Regs& regs);

  // --- alternate select, display combination, state information, DESQview
  //     (video_bios_info.cpp) ---
  void alternate_select(platform::Regs& regs);
  void display_combination(platform::Regs& regs);
  void functionality_state(platform::Regs& regs);
  void desqview_buffer(platform::Regs& regs);

  // --- save and restore state, function 1Ch (video_bios_state.cpp) ---
  void state(platform::Regs& regs);
  void save_state(std::uint8_t what, std::uint32_t buffer);
  void restore_state(std::uint8_t what, std::uint32_t buffer);
  std::uint16_t save_hardware(std::uint32_t at);
  void restore_hardware(std::uint32_t at);

  std::optional<VideoModeParams> current_params() const;
  bool has_attribute_controller() const;
  bool has_dac() const;

  MachineCore& core_;
  MachineConfig config_;
  AdapterTraits traits_;
  BiosDataArea bios_;
  VideoPorts ports_;
  std::uint8_t display_code_ = 0;
  std::uint8_t alternate_code_ = 0;
};

}  // namespace pcscreen::pc
