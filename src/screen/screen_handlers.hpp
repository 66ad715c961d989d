// SPDX-License-Identifier: MIT
#pragma once

#include "state/handler.hpp"

namespace pcscreen::screen {

// Cursor, deferral and the cell operations on the shadow image.
void fn_set_cursor(driver::DriverState& state, driver::ArgCursor& args);
void fn_hide_cursor(driver::DriverState& state, driver::ArgCursor& args);
// Deferral lets several cell operations gather into one pending rectangle before anything is
// drawn.
void fn_begin_update(driver::DriverState& state, driver::ArgCursor& args);
void fn_end_update(driver::DriverState& state, driver::ArgCursor& args);
// Draws the pending rectangle at once, even in the middle of a deferral.
void fn_flush(driver::DriverState& state, driver::ArgCursor& args);
void fn_write_text(driver::DriverState& state, driver::ArgCursor& args);
void fn_read_text(driver::DriverState& state, driver::ArgCursor& args);
void fn_fill_rect(driver::DriverState& state, driver::ArgCursor& args);
void fn_scroll_up(driver::DriverState& state, driver::ArgCursor& args);
void fn_scroll_down(driver::DriverState& state, driver::ArgCursor& args);
void fn_set_rect_attr(driver::DriverState& state, driver::ArgCursor& args);
// Of use when video memory no longer matches the mirror, since the next refresh then copies
// without comparing.
void fn_invalidate(driver::DriverState& state, driver::ArgCursor& args);
// Each block obtained here is given back through `fn_restore_region`, which may be called once for
// it.
void fn_save_region(driver::DriverState& state, driver::ArgCursor& args);
void fn_restore_region(driver::DriverState& state, driver::ArgCursor& args);

}  // namespace pcscreen::screen
