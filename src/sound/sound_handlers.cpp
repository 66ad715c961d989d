#include "sound/sound_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::sound {

// Not built yet: each handler reads its arguments and changes nothing.
void fn_beep(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_BEEP);
}
void fn_get_color(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_GET_COLOR);
}
void fn_set_color(driver::DriverState&, driver::ArgCursor& args) {
  driver::consume_arguments(args, FN_SET_COLOR);
}

}  // namespace pcscreen::sound
