// SPDX-License-Identifier: MIT
#include "sound/sound_handlers.hpp"

#include "pcscreen/records.hpp"
#include "sound/beep.hpp"
#include "sound/palette.hpp"

namespace pcscreen::sound {

void fn_beep(driver::DriverState& state, driver::ArgCursor&) {
  beep(state);
}

// An index past the border names no colour and a null pointer no record: such a call does
// nothing at all, not even the first reading of the palette registers.
void fn_get_color(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t index = args.word();
  const FarPtr rgb_out = args.far_ptr();
  if (!is_colour_index(index) || rgb_out.is_null()) return;

  const std::uint16_t dac = dac_register_of(state, index);
  const platform::Regs colour = state.pc.video.read_dac_register(dac);
  platform::Door& door = state.pc.door;
  door.write16(rgb_out.plus(ColourTriple::kRed), component_of(colour.dh()));
  door.write16(rgb_out.plus(ColourTriple::kGreen), component_of(colour.ch()));
  door.write16(rgb_out.plus(ColourTriple::kBlue), component_of(colour.cl()));
}

void fn_set_color(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t index = args.word();
  const FarPtr rgb = args.far_ptr();
  if (!is_colour_index(index) || rgb.is_null()) return;

  platform::Door& door = state.pc.door;
  const std::uint8_t red = intensity_of(door.read16(rgb.plus(ColourTriple::kRed)));
  const std::uint8_t green = intensity_of(door.read16(rgb.plus(ColourTriple::kGreen)));
  const std::uint8_t blue = intensity_of(door.read16(rgb.plus(ColourTriple::kBlue)));
  state.pc.video.set_dac_register(dac_register_of(state, index), red, green, blue);
}

}  // namespace pcscreen::sound
