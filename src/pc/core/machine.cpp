// SPDX-License-Identifier: MIT
#include "pc/core/machine.hpp"

#include "pc/core/bios_data_area.hpp"
#include "pc/core/timer_bios.hpp"
#include "pc/dos/dos_services.hpp"
#include "pc/keyboard/keyboard.hpp"
#include "pc/mouse/mouse_driver.hpp"
#include "pc/sound/speaker.hpp"
#include "pc/video/bios/video_bios.hpp"
#include "pc/video/bios/video_rom.hpp"
#include "pc/video/display_status.hpp"
#include "pc/video/mode_control.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc {

namespace {

// Builds an emulated PC from its configuration and reports its screen and BIOS state. The
// constructor picks the display devices by adapter family, installs the firmware, powers on the
// video BIOS, then adds mouse, speaker and the tick storm setting. The screen accessors join two
// sources: the BIOS data area gives the size of the text screen, while the CRTC gives the start
// address, row stride and cursor. Whole rows and the whole screen are put together from single
// cells.
constexpr std::uint16_t kMonoCrtc = 0x3B4;
constexpr std::uint16_t kColourCrtc = 0x3D4;
constexpr std::uint16_t kConventionalMemoryKiB = 640;

}  // namespace

// Pointers a family has no device for stay null: vga_ on MDA, Hercules and CGA, mode_control_ on
// EGA and VGA, status_ on EGA, VGA and MCGA. Code that uses them has to allow for that.
Machine::Machine(MachineConfig config) : config_(config) {
  const AdapterFamily f = family();
  BiosDataArea bios(memory());
  bios.set_word(BiosDataArea::kMemorySize, kConventionalMemoryKiB);

  // The display hardware.
  switch (f) {
    case AdapterFamily::kMda:
    case AdapterFamily::kHercules:
      crtc_ = std::make_unique<Crtc>(ports(), Crtc::Model::k6845, kMonoCrtc);
      mode_control_ = std::make_unique<ModeControl>(ports(), kMonoCrtc);
      status_ = std::make_unique<DisplayStatus>(
          ports(), clock(),
          f == AdapterFamily::kMda ? DisplayStatus::Kind::kMda : DisplayStatus::Kind::kHercules);
      break;
    case AdapterFamily::kCga:
      crtc_ = std::make_unique<Crtc>(ports(), Crtc::Model::k6845, kColourCrtc);
      mode_control_ = std::make_unique<ModeControl>(ports(), kColourCrtc);
      status_ = std::make_unique<DisplayStatus>(ports(), clock(), DisplayStatus::Kind::kCga);
      break;
    case AdapterFamily::kEga:
    case AdapterFamily::kVga: {
      vga_ = std::make_unique<Vga>(*this,
                                   f == AdapterFamily::kEga ? Vga::Model::kEga : Vga::Model::kVga);
      crtc_ = std::make_unique<Crtc>(
          ports(), f == AdapterFamily::kEga ? Crtc::Model::kEga : Crtc::Model::kVga, kColourCrtc);
      // The callback keeps a bare pointer, so the Vga must outlive the CRTC. It does because vga_
      // is declared before crtc_ and members are destroyed in reverse order.
      const Vga* vga = vga_.get();
      crtc_->set_colour_select([vga] { return vga->colour_addressing(); });
      break;
    }
    case AdapterFamily::kMcga:
      vga_ = std::make_unique<Vga>(*this, Vga::Model::kMcga);
      crtc_ = std::make_unique<Crtc>(ports(), Crtc::Model::kVga, kColourCrtc);
      crtc_->set_colour_select([] { return true; });
      mode_control_ = std::make_unique<ModeControl>(ports(), kColourCrtc);
      break;
  }
  if (is_ega_class(f)) VideoRom::install(memory(), f);

  // The firmware, then the video mode the ROM sets at power-on.
  timer_ = std::make_unique<TimerBios>(*this);
  timer_->install(config_.power_on_ticks);
  keyboard_ = std::make_unique<Keyboard>(*this);
  keyboard_->install();
  dos_ = std::make_unique<DosServices>(*this, config_.desqview);
  dos_->install();
  keyboard_->set_ctrl_c_check([this] { dos_->check_ctrl_c(); });
  video_bios_ = std::make_unique<VideoBios>(*this, config_);
  video_bios_->install();
  video_bios_->power_on();

  mouse_ = std::make_unique<MouseDriver>(*this, vga_.get(), config_.mouse_buttons);
  speaker_ = std::make_unique<Speaker>(*this);
  clock().set_tick_storm(config_.tick_storm);
}

// Defaulted here rather than in the header, because the unique_ptr members need the complete types
// of classes that the header only forward-declares.
Machine::~Machine() = default;

std::optional<std::uint8_t> Machine::mode_control() const {
  if (!mode_control_) return std::nullopt;
  return mode_control_->value();
}

std::optional<std::uint8_t> Machine::colour_select() const {
  // Only a mode control port of 3D8h (3D4h + 4) has a colour select to report, so the CRTC base
  // 3B4h yields an empty result.
  if (!mode_control_ || mode_control_->port() != kColourCrtc + 4) return std::nullopt;
  return mode_control_->colour_select();
}

std::uint8_t Machine::bios_byte(std::uint16_t offset) {
  return memory().read8(BiosDataArea::kBase + offset);
}

std::uint16_t Machine::bios_word(std::uint16_t offset) {
  return memory().read16(BiosDataArea::kBase + offset);
}

bool Machine::timer_hooked() {
  return timer_->hooked();
}

std::uint32_t Machine::ticks() {
  return memory().read32(BiosDataArea::kBase + BiosDataArea::kTicks);
}

int Machine::text_rows() {
  if (!is_ega_class(family())) return 25;
  return bios_byte(BiosDataArea::kRowsMinusOne) + 1;
}

int Machine::text_columns() {
  return bios_word(BiosDataArea::kColumns);
}

std::uint32_t Machine::text_base() const {
  return crtc_->base() == kMonoCrtc ? 0xB0000 : 0xB8000;
}

std::uint16_t Machine::text_cell(int col, int row) {
  const std::uint32_t cell =
      crtc_->start_address() + static_cast<std::uint32_t>(row * crtc_->row_stride() + col);
  // Two bytes per cell, wrapped at 32 KiB. With start address 0 and stride 80, column 5 of row 2
  // is cell 165, byte offset 14Ah.
  return memory().read16(text_base() + ((cell * 2) & 0x7FFF));
}

std::string Machine::text_row(int row) {
  std::string out;
  const int cols = text_columns();
  out.reserve(static_cast<std::size_t>(cols));
  for (int col = 0; col < cols; ++col) {
    out.push_back(static_cast<char>(text_cell(col, row) & 0xFF));
  }
  return out;
}

std::string Machine::screen_text() {
  std::string out;
  const int rows = text_rows();
  for (int row = 0; row < rows; ++row) {
    std::string line = text_row(row);
    // Trailing NULs count as blanks too. A blank row becomes an empty line, so the line count
    // still matches text_rows().
    while (!line.empty() && (line.back() == ' ' || line.back() == '\0'))
      line.pop_back();
    if (row != 0) out.push_back('\n');
    out += line;
  }
  return out;
}

CellPosition Machine::cursor_position() const {
  const int stride = crtc_->row_stride();
  if (stride == 0) return {};
  // The difference is cut to 16 bits, so a cursor before the start address comes out far below the
  // screen, not negative: one cell before it gives 65535, which at stride 80 is row 819, column
  // 15.
  const int offset = static_cast<std::uint16_t>(crtc_->cursor_location() - crtc_->start_address());
  return {offset % stride, offset / stride};
}

CellPosition Machine::bios_cursor_position(int page) {
  // The page number wraps at 8, so page 9 reads the word of page 1. A word of 0C05h means column
  // 5, row 12.
  const std::uint16_t pos =
      bios_word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * (page & 7)));
  return {pos & 0xFF, pos >> 8};
}

}  // namespace pcscreen::pc
