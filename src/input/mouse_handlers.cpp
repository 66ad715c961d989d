// SPDX-License-Identifier: MIT
#include "input/input_handlers.hpp"
#include "input/mouse.hpp"
#include "input/mouse_shape.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen::input {

namespace {

// Without a mouse the mouse functions answer -1 and read no argument.
bool refuse_without_mouse(driver::DriverState& state) {
  if (state.input.mouse.present != 0) return false;
  state.status = -1;
  return true;
}

}  // namespace

void fn_mouse_state(driver::DriverState& state, driver::ArgCursor& args) {
  if (refuse_without_mouse(state)) return;
  const FarPtr state_out = args.far_ptr();
  // Read even when the host gives nowhere to put it: the reading is the next click's baseline.
  mouse_read_state(state);
  if (state_out.is_null()) return;
  const MouseModuleState& mouse = state.input.mouse;
  platform::Door& door = state.pc.door;
  door.write16(state_out.plus(MouseStateRecord::kColumn), mouse.col);
  door.write16(state_out.plus(MouseStateRecord::kRow), mouse.row);
  door.write16(state_out.plus(MouseStateRecord::kButtonCount), mouse.button_count);
  door.write16(state_out.plus(MouseStateRecord::kButtons), mouse.buttons);
}

// Reports the click as it stands in the mouse state, without a fresh reading, so calls with no
// update between them give the same answer.
void fn_mouse_click(driver::DriverState& state, driver::ArgCursor& args) {
  if (refuse_without_mouse(state)) return;
  const FarPtr click_out = args.far_ptr();
  if (click_out.is_null()) return;
  const MouseModuleState& mouse = state.input.mouse;
  platform::Door& door = state.pc.door;
  door.write16(click_out.plus(MouseClickRecord::kColumn), mouse.click_col);
  door.write16(click_out.plus(MouseClickRecord::kRow), mouse.click_row);
  door.write16(click_out.plus(MouseClickRecord::kButton), mouse.click_button);
}

void fn_mouse_move(driver::DriverState& state, driver::ArgCursor& args) {
  if (refuse_without_mouse(state)) return;
  // Two statements fix the order, column before row; as arguments of one call the two reads could
  // run in either order.
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  mouse_set_position(state, col, row);
}

void fn_mouse_shape(driver::DriverState& state, driver::ArgCursor& args) {
  if (refuse_without_mouse(state)) return;
  const FarPtr shape = args.far_ptr();
  if (shape.is_null()) return;  // nothing is read from the vector table
  mouse_set_shape(state, shape);
}

}  // namespace pcscreen::input
