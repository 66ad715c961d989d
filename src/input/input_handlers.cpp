#include "input/input_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::input {

// Not built yet: the keyboard handlers read their arguments and change nothing; without a
// mouse module no mouse is present, so the mouse functions answer -1 and read no argument.
void fn_get_key(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_GET_KEY);
}
void fn_key_ready(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_KEY_READY);
}
void fn_flush_keys(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_FLUSH_KEYS);
}
void fn_mouse_state(driver::DriverState& state, driver::ArgCursor&) {
  state.status = -1;
}
void fn_mouse_click(driver::DriverState& state, driver::ArgCursor&) {
  state.status = -1;
}
void fn_mouse_move(driver::DriverState& state, driver::ArgCursor&) {
  state.status = -1;
}
void fn_mouse_shape(driver::DriverState& state, driver::ArgCursor&) {
  state.status = -1;
}

}  // namespace pcscreen::input
