// SPDX-License-Identifier: MIT
#include "display/detection.hpp"

#include "display/display_types.hpp"

namespace pcscreen::display {

namespace {

constexpr std::uint8_t kCombinationAnswered = 0x1A;
constexpr std::uint8_t kStateInfoAnswered = 0x1B;
constexpr std::uint16_t kNoEgaAnswer = 0x0010;  // BX as passed: no EGA BIOS touched it
constexpr std::uint16_t kMonoTextMode = 7;
// Where the video BIOS functionality/state record keeps the text geometry.
constexpr std::uint16_t kStateInfoColumns = 0x05;
constexpr std::uint16_t kStateInfoRows = 0x22;

// The type for an active display code of the display combination call. Monochrome monitors
// on VGA or MCGA hardware also raise grey_flag, so the BIOS sums colours to grey for them.
std::uint16_t type_for_display_code(std::uint8_t code, bool mono_mode, std::uint16_t& grey_flag) {
  switch (code) {
    case 0x01:
      return DT_MDA;
    case 0x02:
      return DT_CGA;
    case 0x05:
      return DT_EGA_MONO;
    case 0x0C:
      return DT_MCGA;
    case 0x04:  // EGA with a colour display
    case 0x0A:  // MCGA with a digital colour display
      return mono_mode ? DT_EGA_MONO : DT_EGA_COLOR;
    case 0x07:  // VGA with a monochrome analogue display
      grey_flag = 1;
      return mono_mode ? DT_VGA_MONO : DT_VGA_COLOR;
    case 0x08:  // VGA with a colour analogue display
      return mono_mode ? DT_VGA_MONO : DT_VGA_COLOR;
    case 0x0B:  // MCGA with a monochrome analogue display
      grey_flag = 1;
      return DT_MCGA;
    default:
      return DT_CGA;
  }
}

// The type for the EGA switch setting: the monitor the card was configured for.
std::uint16_t type_for_ega_switches(std::uint8_t switches) {
  switch (switches) {
    case 0x0:
    case 0x1:
    case 0x6:
    case 0x7:
      return DT_EGA_CGA_MONITOR;
    case 0x2:
    case 0x3:
    case 0x8:
    case 0x9:
      return DT_EGA_COLOR;
    case 0x4:
    case 0x5:
    case 0xA:
    case 0xB:
      return DT_EGA_MONO;
    default:
      return DT_CGA;
  }
}

// VGA/MCGA BIOS: display combination, then the geometry from the state information record.
// False when the BIOS does not know the display combination call.
bool detect_by_display_combination(driver::DriverState& state, bool mono_mode) {
  const platform::Regs combination = state.pc.video.display_combination();
  if (combination.al() != kCombinationAnswered) return false;
  state.info.set(ScreenInfo::kType,
                 type_for_display_code(combination.bl(), mono_mode, state.display.grey_flag));

  const FarPtr buffer = state.data.state_info_buffer();
  if (state.pc.video.functionality_state(buffer).al() == kStateInfoAnswered) {
    state.display.text_cols = state.pc.door.read16(buffer.plus(kStateInfoColumns));
    state.display.text_rows = state.pc.door.read8(buffer.plus(kStateInfoRows));
  }
  return true;
}

// Older BIOSes: an EGA answers the EGA information call; without one, the mode tells MDA from
// CGA and the geometry stays 80 x 25.
void detect_by_ega_information(driver::DriverState& state, bool mono_mode) {
  const platform::Regs ega = state.pc.video.ega_information();
  if (ega.bx == kNoEgaAnswer) {
    state.info.set(ScreenInfo::kType, mono_mode ? DT_MDA : DT_CGA);
    return;
  }
  state.info.set(ScreenInfo::kType, type_for_ega_switches(ega.cl()));
  state.display.text_cols = state.pc.bios_data.columns();
  state.display.text_rows = static_cast<std::uint16_t>(state.pc.bios_data.rows_minus_one() + 1);
}

}  // namespace

void detect_display(driver::DriverState& state) {
  DisplayState& display = state.display;
  display.text_cols = 80;
  display.text_rows = 25;
  display.gfx_cols = 0;
  display.gfx_rows = 0;
  state.info.set(ScreenInfo::kType, DT_CGA);

  const bool mono_mode = state.life.entry_mode == kMonoTextMode;
  if (!detect_by_display_combination(state, mono_mode)) {
    detect_by_ega_information(state, mono_mode);
  }

  if (state.info.type() == DT_MDA && hercules_probe(state)) {
    state.info.set(ScreenInfo::kType, DT_HERCULES);
  }
}

}  // namespace pcscreen::display
