#include "input/mouse_hooks.hpp"

namespace pcscreen::input {

// No mouse is started yet (see the header), so there is no cursor to manage.
void mouse_hide(driver::DriverState&) {}
void mouse_show(driver::DriverState&) {}
void mouse_start(driver::DriverState&) {}
void mouse_shutdown(driver::DriverState&) {}

}  // namespace pcscreen::input
