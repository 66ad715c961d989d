// SPDX-License-Identifier: MIT
#include "display/detection.hpp"
#include "display/display_types.hpp"

namespace pcscreen::display {

namespace {
// Derives the text mode and text buffer from the display type held in ScreenInfo. apply_bw_option
// rewrites that type, and choose_mode_and_buffer works from whatever type it finds there, storing
// its results in the driver state.
constexpr std::uint16_t kColourTextMode = 3;
constexpr std::uint16_t kMonoTextMode = 7;
constexpr FarPtr kColourTextBuffer{0x0000, 0xB800};
constexpr FarPtr kMonoTextBuffer{0x0000, 0xB000};
}  // namespace

void apply_bw_option(driver::DriverState& state) {
  switch (state.info.type()) {
    case DT_CGA:
      state.info.set(ScreenInfo::kType, DT_CGA_BW);
      break;
    case DT_EGA_COLOR:
      state.info.set(ScreenInfo::kType, DT_EGA_BW);
      break;
    case DT_MCGA:
      state.info.set(ScreenInfo::kType, DT_MCGA_BW);
      break;
    case DT_VGA_COLOR:
      state.info.set(ScreenInfo::kType, DT_VGA_BW);
      break;
    // Types without a black-and-white variant stay as they are.
    default:
      break;
  }
}

std::uint16_t text_mode_for(std::uint16_t type) {
  return is_monochrome_class(type) ? kMonoTextMode : kColourTextMode;
}

FarPtr text_buffer_for(std::uint16_t type) {
  return is_monochrome_class(type) ? kMonoTextBuffer : kColourTextBuffer;
}

void choose_mode_and_buffer(driver::DriverState& state) {
  const std::uint16_t type = state.info.type();
  state.life.desired_mode = text_mode_for(type);
  state.life.video_buffer = text_buffer_for(type);
  // The flag is only ever raised here, so a 1 set during detection, as for display code 0Bh, is
  // kept.
  if (type == DT_EGA_MONO || type == DT_VGA_MONO) state.display.grey_flag = 1;
}

}  // namespace pcscreen::display
