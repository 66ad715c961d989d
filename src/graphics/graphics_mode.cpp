// SPDX-License-Identifier: MIT
#include "graphics/graphics_mode.hpp"

#include "display/attributes.hpp"
#include "graphics/blink_timer.hpp"
#include "graphics/graphics_cursor.hpp"
#include "graphics/graphics_presentation.hpp"
#include "screen/cursor.hpp"
#include "screen/presentation.hpp"
#include "screen/refresh.hpp"
#include "state/driver_state.hpp"

namespace pcscreen::graphics {

namespace {

constexpr std::uint8_t kGraphicsMode12h = 0x12;
constexpr std::uint16_t kNoGraphics = 0;
constexpr std::uint16_t kGraphicsOnly = 5;

}  // namespace

void enter_graphics_mode(driver::DriverState& state) {
  state.graphics.pre_graphics_mode = state.pc.video.get_mode().ax;
  state.pc.video.set_mode(kGraphicsMode12h);
  hook_blink_timer(state);
}

void leave_graphics_mode(driver::DriverState& state) {
  unhook_blink_timer(state);
  state.pc.video.set_mode(static_cast<std::uint8_t>(state.graphics.pre_graphics_mode & 0xFF));
  state.pc.video.load_rom_font(state.graphics.tables.font_reload);
}

bool graphics_possible(const driver::DriverState& state) {
  return state.graphics.tables.built();
}

std::uint16_t enter_graphics_if_possible(driver::DriverState& state) {
  // The display is the host's while the driver is not started (at load and after
  // FN_TERMINATE): nothing may switch it into graphics or hook the timer then, or the hook would
  // outlive the driver.
  if (!state.life.started) return 0;
  // A kind the host stored on a display no probe matched has no glyphs or row table to draw
  // with: such a display has no graphics, whatever the kind says.
  if (state.info.graphics_kind() == kNoGraphics || !graphics_possible(state)) return 0;
  if (screen::graphics_active(state)) return 1;
  screen::hide_cursor(state);
  enter_graphics_mode(state);
  select_graphics_presentation(state);
  screen::invalidate(state);
  return 1;
}

std::uint16_t leave_graphics_if_possible(driver::DriverState& state) {
  const std::uint16_t kind = state.info.graphics_kind();
  if (kind == kNoGraphics) return 1;
  if (kind == kGraphicsOnly) return 0;
  if (state.life.opt_g != 0) return 0;
  if (!screen::graphics_active(state)) return 1;
  graphics_cursor_hide(state);
  leave_graphics_mode(state);
  display::blink_and_grey_setup(state);
  screen::select_text_presentation(state);
  screen::hide_cursor(state);
  screen::invalidate(state);
  screen::flush(state);
  return 1;
}

}  // namespace pcscreen::graphics
