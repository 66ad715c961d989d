// SPDX-License-Identifier: MIT
#include "driver/startup.hpp"

#include "display/attributes.hpp"
#include "display/detection.hpp"
#include "display/display_types.hpp"
#include "driver/break_handler.hpp"
#include "graphics/graphics_mode.hpp"
#include "graphics/graphics_presentation.hpp"
#include "graphics/graphics_probe.hpp"
#include "input/mouse_hooks.hpp"
#include "screen/presentation.hpp"

namespace pcscreen::driver {

namespace {

constexpr std::uint8_t kStateSizeAnswered = 0x1C;
constexpr std::uint32_t kStateBlockBytes = 64;  // 1C00h reports the size in 64-byte blocks
constexpr std::uint8_t kSampleRow = 5;
constexpr std::uint16_t kGraphicsOnly = 5;  // graphics kind of a display shown only in graphics

// The video BIOS state is saved when the BIOS can say how large it is and it fits the buffer;
// otherwise the cursor shape is all shutdown will restore besides the mode.
void save_video_state(DriverState& state) {
  LifecycleState& life = state.life;
  platform::VideoBios& video = state.pc.video;
  life.state_saved = false;
  if (life.dv_version == 0) {
    const platform::Regs size = video.state_size();
    if (size.al() == kStateSizeAnswered &&
        std::uint32_t{size.bx} * kStateBlockBytes <= platform::DriverDataLayout::kStateBufferSize) {
      video.save_state(state.data.state_buffer());
      life.state_saved = true;
    }
  }
  if (!life.state_saved) life.entry_cursor_shape = video.read_cursor().cx;
}

// Once per start-up from the not-started state: what the driver found is remembered for
// shutdown, and the display is classified and measured.
void take_stock(DriverState& state, FarPtr options) {
  LifecycleState& life = state.life;
  platform::VideoBios& video = state.pc.video;
  state.display.grey_flag = 0;
  count_options(state, options);
  life.dv_version = state.pc.dos.desqview_version();
  save_video_state(state);
  life.entry_mode = life.desired_mode = video.get_mode().al();
  // The attribute the screen was drawn with, for the empty screen left at shutdown. The
  // cursor stays where the sample was taken.
  video.set_cursor_position(kSampleRow, 0);
  life.entry_attribute = static_cast<std::uint16_t>(video.read_char_attr() >> 8);
  display::detect_display(state);
  state.info.set(display::ScreenInfo::kColumns, state.display.text_cols);
  state.info.set(display::ScreenInfo::kRows, state.display.text_rows);
  state.attrs.graphics_limits = graphics::graphics_probe(state);
  display::compute_geometry(state);
  life.started = true;
}

// The text branch: the driver's text mode when the entry mode is another, blinking off (and
// grey-scale on a monochrome display of colour hardware), and the text presentation.
void enter_text(DriverState& state) {
  LifecycleState& life = state.life;
  if (life.entry_mode != life.desired_mode) {
    state.pc.video.set_mode(static_cast<std::uint8_t>(life.desired_mode));
  }
  display::blink_and_grey_setup(state);
  screen::select_text_presentation(state);
}

// Graphics with option G on a display that has graphics, or always on a graphics-only display
// (graphics kind 5), provided a probe has built the tables to draw with; text otherwise. A
// repeated FN_INIT that finds graphics mode active keeps it as it is: the mode found before
// graphics stays the one to return to, the blink handler stays installed once, and windows
// drawing in graphics keep their screen. Only the presentation is selected again.
void choose_presentation(DriverState& state) {
  LifecycleState& life = state.life;
  if (screen::graphics_active(state)) {
    graphics::select_graphics_presentation(state);
    return;
  }
  const std::uint16_t kind = state.info.graphics_kind();
  const bool wanted = (kind != 0 && life.opt_g != 0) || kind == kGraphicsOnly;
  if (wanted && graphics::graphics_possible(state)) {
    life.opt_g = 1;
    graphics::enter_graphics_mode(state);
    graphics::select_graphics_presentation(state);
    return;
  }
  enter_text(state);
}

// At every FN_INIT, also when started or suspended.
void set_up_for_host(DriverState& state) {
  LifecycleState& life = state.life;
  life.snow_guard = needs_snow_guard(state.info.type(), life.opt_f);
  if (life.opt_p != 0) display::apply_bw_option(state);
  display::choose_mode_and_buffer(state);
  display::choose_text_mapper(state);
  if (life.dv_version != 0) life.video_buffer = state.pc.video.desqview_buffer(life.video_buffer);

  choose_presentation(state);

  hook_break_vectors(state);
  life.differential = true;
  obtain_images(state);
  if (life.opt_m != 0) input::mouse_start(state);
}

}  // namespace

bool needs_snow_guard(std::uint16_t type, std::uint16_t opt_f) {
  return opt_f != 0 && (type == display::DT_CGA || type == display::DT_CGA_BW);
}

void startup(DriverState& state, FarPtr options) {
  if (!state.life.started) take_stock(state, options);
  set_up_for_host(state);
}

}  // namespace pcscreen::driver
