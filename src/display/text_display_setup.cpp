// SPDX-License-Identifier: MIT
#include "display/attributes.hpp"
#include "display/display_types.hpp"

namespace pcscreen::display {

void choose_text_mapper(driver::DriverState& state) {
  AttributeState& attrs = state.attrs;
  if (is_monochrome_class(state.info.type())) {
    attrs.text_mapper = mono_mapper;
    attrs.text_limits = mono_limits;
  } else if (state.life.opt_p != 0) {
    attrs.text_mapper = bw_mapper;
    attrs.text_limits = bw_limits;
  } else {
    attrs.text_mapper = colour_mapper;
    attrs.text_limits = colour_limits;
  }
}

namespace {

constexpr std::uint8_t kBlinkEnable = 0x20;  // mode control register bit 5

// Adapters without an attribute controller: blinking is a bit of the mode control register,
// whose value the BIOS keeps a copy of (the register itself cannot be read back).
bool has_mode_control_blink(std::uint16_t type) {
  return type == DT_MDA || type == DT_CGA || type == DT_CGA_BW || type == DT_HERCULES ||
         type == DT_MONO_KEEP;
}

void blink_off_by_mode_control(driver::DriverState& state) {
  platform::BiosData& bios = state.pc.bios_data;
  const std::uint16_t crtc_base = bios.crtc_base();
  const auto mode_control = static_cast<std::uint8_t>(bios.mode_select() & ~kBlinkEnable);
  bios.set_mode_select(mode_control);
  state.pc.ports.write_mode_control(crtc_base, mode_control);
}

}  // namespace

void blink_and_grey_setup(driver::DriverState& state) {
  if (has_mode_control_blink(state.info.type())) {
    blink_off_by_mode_control(state);
    return;
  }
  platform::VideoBios& video = state.pc.video;
  video.set_blink(false);
  if (state.display.grey_flag != 0) {
    // Summing on first, so palette loads of later mode sets come out grey too; then the DAC
    // registers as they stand now.
    video.grey_summing_on();
    video.sum_dac_to_grey(0, 256);
  }
}

}  // namespace pcscreen::display
