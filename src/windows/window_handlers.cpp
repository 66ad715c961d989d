// SPDX-License-Identifier: MIT
#include "windows/window_handlers.hpp"

#include "graphics/graphics_mode.hpp"
#include "windows/window_operations.hpp"

namespace pcscreen::windows {

// No window function reports through status: every one leaves it 0.

void fn_measure_window(driver::DriverState& state, driver::ArgCursor& args) {
  // Each read advances the cursor, so these locals fix the argument order; reads placed inside the
  // call's argument list would have no guaranteed order.
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  const std::uint16_t width = args.word();
  const std::uint16_t height = args.word();
  const std::uint16_t planes = args.word();
  const FarPtr size_out = args.far_ptr();
  // Runs before the null test, so the plan for the next open is stored even when the host wants no
  // size.
  const std::uint16_t size = measure_window(state, col, row, width, height, planes);
  if (size_out.is_null()) return;
  state.pc.door.write16(size_out, size);
  // The size fits one word, so the high word of the host's doubleword is 0.
  state.pc.door.write16(size_out.plus(2), 0);
}

void fn_open_window(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr record = args.far_ptr();
  const std::uint16_t attribute = args.word();
  if (!record.is_null()) open_window(state, record, attribute);
}

void fn_swap_window(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr record = args.far_ptr();
  if (record.is_null()) return;
  // Graphics mode has to be back before the swap, because swap_window moves pixels only while
  // graphics is active; otherwise it still exchanges the cells.
  if (!state.current_window.is_null()) graphics::enter_graphics_if_possible(state);
  swap_window(state, record);
}

void fn_close_window(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr record = args.far_ptr();
  // Closing exchanges no cells and gives the pixel handles back, so the swap that restores what
  // lay underneath must come first.
  if (!record.is_null()) close_window(state, record);
}

void fn_draw_image(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t col_offset = args.word();
  const std::uint16_t row_offset = args.word();
  const std::uint16_t stride = args.word();
  const std::uint16_t row_limit = args.word();
  const FarPtr pixels = args.far_ptr();
  // No record is passed: the image goes into current_window, the head of the chain.
  draw_image(state, col_offset, row_offset, stride, row_limit, pixels);
}

void fn_image_lost(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr flag_out = args.far_ptr();
  if (!flag_out.is_null()) state.pc.door.write16(flag_out, state.windows.image_lost);
}

}  // namespace pcscreen::windows
