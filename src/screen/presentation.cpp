#include "screen/presentation.hpp"

#include "driver/driver_state.hpp"
#include "screen/text_writer.hpp"

namespace pcscreen::screen {

void select_text_presentation(driver::DriverState& state) {
  state.screen.presentation.writer = text_writer;
  state.screen.presentation.mapper = state.attrs.text_mapper;
  // Limits, columns and rows are stored only in ScreenInfo, where the host can read them.
  state.info.set(display::ScreenInfo::kLimits, state.attrs.text_limits);
  state.info.set(display::ScreenInfo::kColumns, state.display.text_cols);
  state.info.set(display::ScreenInfo::kRows, state.display.text_rows);
}

bool graphics_active(const driver::DriverState& state) {
  // The text writer and the graphics writer are the only writers a presentation selects.
  const Writer writer = state.screen.presentation.writer;
  return writer != nullptr && writer != text_writer;
}

}  // namespace pcscreen::screen
