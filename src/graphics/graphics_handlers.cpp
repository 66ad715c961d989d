#include "graphics/graphics_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::graphics {

// Not built yet: each handler reads its arguments and changes nothing.
void fn_xor_band(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_XOR_BAND);
}
void fn_leave_graphics(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_LEAVE_GRAPHICS);
}

}  // namespace pcscreen::graphics
