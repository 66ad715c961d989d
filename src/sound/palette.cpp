// SPDX-License-Identifier: MIT
#include "sound/palette.hpp"

#include <array>

namespace pcscreen::sound {

void read_palette(driver::DriverState& state) {
  const FarPtr table = state.data.palette_table();
  // A BIOS without the palette read-back stores nothing: the EGA's palette registers cannot be
  // read, and the MCGA has none, each colour number being its own DAC register. The table is
  // first set to that identity, with the border on register 0 as the overscan register is
  // after a mode set, so such a BIOS leaves a table that names real registers.
  std::array<std::uint8_t, kPaletteEntries> identity{};
  for (std::uint16_t i = 0; i < kBorderIndex; ++i)
    identity[i] = static_cast<std::uint8_t>(i);
  state.pc.door.write_bytes(table, identity);
  state.pc.video.read_all_palette_registers(table);
  state.sound.palette_loaded = true;
}

std::uint16_t dac_register_of(driver::DriverState& state, std::uint16_t index) {
  if (!state.sound.palette_loaded) read_palette(state);
  return state.pc.door.read8(state.data.palette_table().plus(index));
}

}  // namespace pcscreen::sound
