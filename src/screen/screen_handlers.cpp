// SPDX-License-Identifier: MIT
#include "screen/screen_handlers.hpp"

#include "screen/cell_operations.hpp"
#include "screen/cursor.hpp"
#include "screen/refresh.hpp"
#include "screen/region.hpp"

namespace pcscreen::screen {

// Each handler reads its arguments in the host's order and hands them on.

void fn_set_cursor(driver::DriverState& state, driver::ArgCursor& args) {
  // Each argument is read in a statement of its own because C++ leaves the order of evaluation
  // inside a call's argument list open; nested reads could swap column and row.
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  set_cursor(state, col, row);
}

void fn_hide_cursor(driver::DriverState& state, driver::ArgCursor&) {
  hide_cursor(state);
}
// Takes no arguments, so the cursor is left unread, as in the other handlers with an unnamed
// cursor.
void fn_begin_update(driver::DriverState& state, driver::ArgCursor&) {
  begin_update(state);
}
void fn_end_update(driver::DriverState& state, driver::ArgCursor&) {
  end_update(state);
}
// Flushing also ends a deferral that is still open, so a host that wants to go on deferring has to
// begin again.
void fn_flush(driver::DriverState& state, driver::ArgCursor&) {
  flush(state);
}
// Marks the presentation as pending; the copying is left to the next refresh.
void fn_invalidate(driver::DriverState& state, driver::ArgCursor&) {
  invalidate(state);
}

// The far pointer sits between the count and the attribute, so the attribute cannot be read before
// it.
void fn_write_text(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  // The count is signed, so a word of FFFFh is handed on as -1 and not as 65535.
  const std::int16_t count = args.signed_word();
  const FarPtr text = args.far_ptr();
  const std::uint16_t attribute = args.word();
  write_text(state, col, row, count, text, attribute);
}

// The same leading arguments as `fn_write_text`, but the far pointer is where the cells go, and no
// attribute follows.
void fn_read_text(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  const std::int16_t count = args.signed_word();
  const FarPtr dest = args.far_ptr();
  read_text(state, col, row, count, dest);
}

namespace {

// The arguments shared by fill and the two scrolls: col, row, width, height, char, attribute.
struct RectArgs {
  std::uint16_t col, row;
  std::int16_t width, height;
  std::uint16_t character, attribute;
};

// Advances the cursor by six words, so it suits just those calls whose arguments have exactly this
// layout. The order of the statements is the host's argument order and must not change.
RectArgs read_rect_args(driver::ArgCursor& args) {
  RectArgs r{};
  r.col = args.word();
  r.row = args.word();
  r.width = args.signed_word();
  r.height = args.signed_word();
  r.character = args.word();
  r.attribute = args.word();
  return r;
}

}  // namespace

// The character and attribute here are what the rectangle is filled with.
void fn_fill_rect(driver::DriverState& state, driver::ArgCursor& args) {
  const RectArgs r = read_rect_args(args);
  fill_rect(state, r.col, r.row, r.width, r.height, r.character, r.attribute);
}

void fn_scroll_up(driver::DriverState& state, driver::ArgCursor& args) {
  const RectArgs r = read_rect_args(args);
  scroll_up(state, r.col, r.row, r.width, r.height, r.character, r.attribute);
}

void fn_scroll_down(driver::DriverState& state, driver::ArgCursor& args) {
  const RectArgs r = read_rect_args(args);
  scroll_down(state, r.col, r.row, r.width, r.height, r.character, r.attribute);
}

// This call carries no character word, so `read_rect_args` would take the attribute for the
// character and then read one word too many.
void fn_set_rect_attr(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  const std::int16_t width = args.signed_word();
  const std::int16_t height = args.signed_word();
  const std::uint16_t attribute = args.word();
  set_rect_attr(state, col, row, width, height, attribute);
}

// The last argument is the address where the new block's pointer is stored, not a block.
void fn_save_region(driver::DriverState& state, driver::ArgCursor& args) {
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  const std::int16_t width = args.signed_word();
  const std::int16_t height = args.signed_word();
  const FarPtr block_out = args.far_ptr();
  save_region(state, col, row, width, height, block_out);
}

// Here the block pointer itself comes first, before the position. No size is passed, because the
// block's header holds it.
void fn_restore_region(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr block = args.far_ptr();
  const std::uint16_t col = args.word();
  const std::uint16_t row = args.word();
  restore_region(state, block, col, row);
}

}  // namespace pcscreen::screen
