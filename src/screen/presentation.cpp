// SPDX-License-Identifier: MIT
#include "screen/presentation.hpp"

#include "display/attributes.hpp"
#include "screen/text_writer.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::screen {

void select_text_presentation(driver::DriverState& state) {
  state.screen.presentation = {.writer = text_writer, .mapper = state.attrs.text_mapper};
  // Limits, columns and rows are stored only in ScreenInfo, where the host can read them.
  state.info.set(display::ScreenInfo::kLimits, state.attrs.text_limits);
  state.info.set(display::ScreenInfo::kColumns, state.display.text_cols);
  state.info.set(display::ScreenInfo::kRows, state.display.text_rows);
}

bool graphics_active(const driver::DriverState& state) {
  return state.screen.presentation.graphics;
}

}  // namespace pcscreen::screen
