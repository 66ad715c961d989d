#include "display/display_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::display {

// Not built yet: each handler reads its arguments and changes nothing.
void fn_get_screen_info(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_GET_SCREEN_INFO); }
void fn_attrs_differ(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_ATTRS_DIFFER); }
void fn_attr_visible(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_ATTR_VISIBLE); }
void fn_adjust_attr(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_ADJUST_ATTR); }

}  // namespace pcscreen::display
