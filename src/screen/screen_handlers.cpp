#include "screen/screen_handlers.hpp"

#include "pcscreen/function_codes.hpp"

namespace pcscreen::screen {

// Not built yet: each handler reads its arguments and changes nothing.
void fn_set_cursor(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_SET_CURSOR); }
void fn_hide_cursor(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_HIDE_CURSOR); }
void fn_begin_update(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_BEGIN_UPDATE); }
void fn_end_update(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_END_UPDATE); }
void fn_flush(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_FLUSH); }
void fn_write_text(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_WRITE_TEXT); }
void fn_read_text(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_READ_TEXT); }
void fn_fill_rect(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_FILL_RECT); }
void fn_scroll_up(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_SCROLL_UP); }
void fn_scroll_down(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_SCROLL_DOWN); }
void fn_set_rect_attr(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_SET_RECT_ATTR); }
void fn_invalidate(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_INVALIDATE); }
void fn_save_region(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_SAVE_REGION); }
void fn_restore_region(driver::DriverState&, driver::ArgCursor& args) { driver::consume_arguments(args, FN_RESTORE_REGION); }

}  // namespace pcscreen::screen
