// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "pc/core/adapter_traits.hpp"
#include "pc/core/machine_config.hpp"
#include "pc/core/machine_core.hpp"
#include "pc/keyboard/input_exhausted.hpp"
#include "pc/keyboard/keyboard.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "pc/sound/speaker.hpp"
#include "pc/video/crtc.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc {

class DisplayStatus;
class DosServices;
class ModeControl;
class TimerBios;
class VideoBios;

// A cursor place in character cells.
struct CellPosition {
  int col = 0;
  int row = 0;
  friend constexpr bool operator==(CellPosition, CellPosition) = default;
};

// The whole emulated PC of one profile: MachineCore with every device and firmware component
// built and wired at power-on. The vectors are installed, the BIOS data set up and the
// power-on video mode set as the ROM sets it, so text memory holds blank cells (0720h).
//
// The accessors below read the machine's state without going through the door: they cost no
// virtual time and are not traced. A renderer draws the screen from them alone.
class Machine : public MachineCore {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  explicit Machine(MachineConfig config = {});
  ~Machine() override;

  const MachineConfig& config() const { return config_; }
  Adapter adapter() const { return config_.adapter; }
  AdapterFamily family() const { return traits_of(config_.adapter).family; }

  // --- devices ---
  Keyboard& keyboard() { return *keyboard_; }
  const Crtc& crtc() const { return *crtc_; }
  Vga* vga() { return vga_.get(); }  // EGA, MCGA, VGA; null otherwise
  const Vga* vga() const { return vga_.get(); }
  MouseDriver& mouse() { return *mouse_; }
  Speaker& speaker() { return *speaker_; }
  // The mode control register (MDA, CGA, Hercules, MCGA); empty on an EGA or VGA.
  std::optional<std::uint8_t> mode_control() const;
  std::optional<std::uint8_t> colour_select() const;

  // --- BIOS data area (segment 0040h) ---
  std::uint8_t bios_byte(std::uint16_t offset);
  std::uint16_t bios_word(std::uint16_t offset);
  std::uint32_t ticks();  // 40h:6Ch, the timer ticks since midnight
  bool timer_hooked();    // a program's routine sits on the timer's vector 08h or 1Ch

  // --- the text screen as the hardware shows it ---
  // Rows and columns of the current text mode (BIOS data).
  int text_rows();
  int text_columns();
  // The cell (character low, attribute high) at a place of the displayed page: the CRTC's
  // start address in the text memory that the CRTC's address (mono or colour) selects.
  std::uint16_t text_cell(int col, int row);
  std::string text_row(int row);  // the characters of one row, trailing blanks kept
  std::string screen_text();      // every row, trailing blanks removed, joined by '\n'
  // Where the CRTC shows the cursor, relative to the displayed page (it may lie beyond the
  // screen, which hides it).
  CellPosition cursor_position() const;
  // CRTC registers 0Ah (high byte) and 0Bh (low byte): the cursor's start and end lines.
  std::uint16_t cursor_shape() const { return crtc_->cursor_shape(); }
  // The BIOS's own record of a page's cursor (40h:50h), which 03h reports.
  CellPosition bios_cursor_position(int page = 0);

 private:
  std::uint32_t text_base() const;

  MachineConfig config_;
  std::unique_ptr<Vga> vga_;
  std::unique_ptr<Crtc> crtc_;
  std::unique_ptr<ModeControl> mode_control_;
  std::unique_ptr<DisplayStatus> status_;
  std::unique_ptr<VideoBios> video_bios_;
  std::unique_ptr<TimerBios> timer_;
  std::unique_ptr<Keyboard> keyboard_;
  std::unique_ptr<DosServices> dos_;
  std::unique_ptr<MouseDriver> mouse_;
  std::unique_ptr<Speaker> speaker_;
};

}  // namespace pcscreen::pc
