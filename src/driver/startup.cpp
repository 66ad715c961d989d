#include "driver/startup.hpp"

#include "display/attributes.hpp"
#include "display/detection.hpp"
#include "display/display_types.hpp"
#include "driver/break_handler.hpp"
#include "graphics/graphics_probe.hpp"
#include "input/mouse_hooks.hpp"
#include "screen/presentation.hpp"

namespace pcscreen::driver {

namespace {

constexpr std::uint8_t kStateSizeAnswered = 0x1C;
constexpr std::uint32_t kStateBlockBytes = 64;  // 1C00h reports the size in 64-byte blocks
constexpr std::uint8_t kSampleRow = 5;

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

// At every FN_INIT, also when started or suspended.
void set_up_for_host(DriverState& state) {
  LifecycleState& life = state.life;
  life.snow_guard = needs_snow_guard(state.info.type(), life.opt_f);
  if (life.opt_p != 0) display::apply_bw_option(state);
  display::choose_mode_and_buffer(state);
  display::choose_text_mapper(state);
  if (life.dv_version != 0) life.video_buffer = state.pc.video.desqview_buffer(life.video_buffer);

  // Graphics mode plugs in here when it is built: with option G on a display that has
  // graphics, or on a graphics-only display (graphics kind 5), it sets opt_g to 1, enters
  // graphics mode and selects the graphics presentation instead of the text branch. The same
  // place decides what a repeated FN_INIT does while graphics mode is already active. Until
  // then the probe reports no graphics and every start-up takes the text branch.
  enter_text(state);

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
