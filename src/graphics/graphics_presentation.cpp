// SPDX-License-Identifier: MIT
#include "graphics/graphics_presentation.hpp"

#include "display/attributes.hpp"
#include "graphics/graphics_cursor.hpp"
#include "graphics/graphics_writer.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

// Routes drawing and cursor calls to the graphics routines and puts the matching limits and
// geometry in ScreenInfo; it sets no video mode and draws nothing, so enter_graphics_if_possible
// enters mode 12h first and invalidates the screen afterwards.
void select_graphics_presentation(driver::DriverState& state) {
  state.screen.presentation = {.writer = graphics_writer,
                               .mapper = display::direct_mapper,
                               .move_cursor = graphics_cursor_move,
                               .hide_cursor = graphics_cursor_hide,
                               .graphics = true};
  state.info.set(display::ScreenInfo::kLimits, state.attrs.graphics_limits);
  state.info.set(display::ScreenInfo::kColumns, state.display.gfx_cols);
  // Can differ from the text row count: with 50 text rows a cell is 480 / 50 = 9 lines high, which
  // gives 480 / 9 = 53 whole rows.
  state.info.set(display::ScreenInfo::kRows, state.display.gfx_rows);
}

}  // namespace pcscreen::graphics
