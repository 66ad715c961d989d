// SPDX-License-Identifier: MIT
#include "driver/function_table.hpp"

#include "display/display_handlers.hpp"
#include "driver/lifecycle_handlers.hpp"
#include "graphics/graphics_handlers.hpp"
#include "input/input_handlers.hpp"
#include "screen/screen_handlers.hpp"
#include "sound/sound_handlers.hpp"
#include "windows/window_handlers.hpp"

namespace pcscreen::driver {

// Ties each function code to its handler by position alone. `driver_entry` refuses codes outside
// -2..36, subtracts the first code from the rest and calls the handler in that slot with the state
// and the argument cursor, so code 14 reaches index 16, `fn_open_window`. The numbers beside the
// entries are not checked by the compiler: an entry inserted, removed or moved shifts the codes
// after it to other handlers.
const std::array<Handler, kFunctionCount>& function_table() {
  // Built at compile time and static, so the reference returned stays valid. Too many entries fail
  // to compile, but too few leave null handlers at the end, which `driver_entry` would call
  // unchecked.
  static constexpr std::array<Handler, kFunctionCount> table = {
      fn_terminate,                 // -2
      fn_suspend,                   // -1
      fn_init,                      // 0
      display::fn_get_screen_info,  // 1
      screen::fn_set_cursor,        // 2
      screen::fn_hide_cursor,       // 3
      screen::fn_begin_update,      // 4
      screen::fn_end_update,        // 5
      screen::fn_flush,             // 6
      screen::fn_write_text,        // 7
      screen::fn_read_text,         // 8
      screen::fn_fill_rect,         // 9
      screen::fn_scroll_up,         // 10
      screen::fn_scroll_down,       // 11
      screen::fn_set_rect_attr,     // 12
      windows::fn_measure_window,   // 13
      windows::fn_open_window,      // 14
      windows::fn_swap_window,      // 15
      windows::fn_close_window,     // 16
      sound::fn_beep,               // 17
      input::fn_get_key,            // 18
      input::fn_key_ready,          // 19
      input::fn_flush_keys,         // 20
      input::fn_mouse_state,        // 21
      input::fn_mouse_click,        // 22
      input::fn_mouse_move,         // 23
      input::fn_mouse_shape,        // 24
      screen::fn_invalidate,        // 25
      windows::fn_draw_image,       // 26
      windows::fn_image_lost,       // 27
      display::fn_attrs_differ,     // 28
      display::fn_attr_visible,     // 29
      display::fn_adjust_attr,      // 30
      screen::fn_save_region,       // 31
      screen::fn_restore_region,    // 32
      graphics::fn_xor_band,        // 33
      graphics::fn_leave_graphics,  // 34
      sound::fn_get_color,          // 35
      sound::fn_set_color,          // 36
  };
  return table;
}

}  // namespace pcscreen::driver
