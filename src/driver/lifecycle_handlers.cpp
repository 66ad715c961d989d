#include "driver/lifecycle_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::driver {

// Not built yet: each handler reads its arguments and changes nothing.
void fn_terminate(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_TERMINATE); }
void fn_suspend(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_SUSPEND); }
void fn_init(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_INIT); }

}  // namespace pcscreen::driver
