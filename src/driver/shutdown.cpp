// SPDX-License-Identifier: MIT
#include "driver/shutdown.hpp"

#include "display/display_types.hpp"
#include "driver/break_handler.hpp"
#include "graphics/blink_timer.hpp"
#include "graphics/graphics_mode.hpp"
#include "input/mouse_hooks.hpp"
#include "screen/cursor.hpp"
#include "screen/presentation.hpp"

namespace pcscreen::driver {

namespace {

void give_back_image(DriverState& state, FarPtr& image) {
  if (image.is_null()) return;
  if (!state.life.services.is_null()) state.host().free(image);
  image = {};
}

void restore_display(DriverState& state) {
  LifecycleState& life = state.life;
  platform::VideoBios& video = state.pc.video;
  // Graphics first: the blink handler goes and the text mode and font it replaced come back.
  // The text presentation follows at once, also on the branch below that keeps the mode.
  if (screen::graphics_active(state)) {
    graphics::leave_graphics_mode(state);
    screen::select_text_presentation(state);
  }
  if (life.state_saved) {
    video.restore_state(state.data.state_buffer());
    screen::select_text_presentation(state);
  } else {
    // Type 59 is a monochrome display whose mode the host wants kept.
    if (state.info.type() != display::DT_MONO_KEEP) {
      video.set_mode(static_cast<std::uint8_t>(life.entry_mode));
      life.desired_mode = life.entry_mode;
      screen::select_text_presentation(state);
    }
    video.set_cursor_shape(life.entry_cursor_shape);
  }
  screen::set_cursor(state, 0, 0);
  // The lower-right corner is one past the last row and column; the BIOS limits the window to
  // the screen.
  video.clear_window(static_cast<std::uint8_t>(life.entry_attribute), 0, 0,
                     static_cast<std::uint8_t>(state.display.text_rows),
                     static_cast<std::uint8_t>(state.display.text_cols));
  state.info.set(display::ScreenInfo::kType, display::DT_NONE);
  life.started = false;
}

}  // namespace

void shutdown(DriverState& state, bool terminate) {
  input::mouse_shutdown(state);
  screen::hide_cursor(state);
  unhook_break_vectors(state);
  // The timer vector goes back with the others, before the first call into the host: a service
  // that does not return (a table the host overwrote, an allocator that ends the program on a
  // bad block) must not leave interrupt 1Ch pointing into a driver the host is about to unload.
  // Graphics itself is left below; a suspend keeps the hook with the mode.
  if (terminate) graphics::unhook_blink_timer(state);
  give_back_image(state, state.life.shadow);
  give_back_image(state, state.life.mirror);
  if (terminate && state.life.started) restore_display(state);
}

}  // namespace pcscreen::driver
