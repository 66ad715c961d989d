#include "windows/window_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::windows {

// Not built yet: each handler reads its arguments and changes nothing.
void fn_measure_window(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_MEASURE_WINDOW);
}
void fn_open_window(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_OPEN_WINDOW);
}
void fn_swap_window(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_SWAP_WINDOW);
}
void fn_close_window(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_CLOSE_WINDOW);
}
void fn_draw_image(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_DRAW_IMAGE);
}
void fn_image_lost(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_IMAGE_LOST);
}

}  // namespace pcscreen::windows
