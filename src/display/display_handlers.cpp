// SPDX-License-Identifier: MIT
#include "display/display_handlers.hpp"

#include "display/attributes.hpp"

namespace pcscreen::display {

namespace {

// Results never go through a null pointer: at 0000:0000 lies the interrupt vector table.
void write_word(driver::DriverState& state, FarPtr out, std::uint16_t value) {
  if (!out.is_null()) state.pc.door.write16(out, value);
}

// A null `out` stores nothing. Otherwise the offset goes into the first word and the segment into
// the word two bytes higher, the order in which a real-mode program loads a far pointer.
void write_far_ptr(driver::DriverState& state, FarPtr out, FarPtr value) {
  if (out.is_null()) return;
  state.pc.door.write16(out, value.offset);
  state.pc.door.write16(out.plus(2), value.segment);
}

}  // namespace

void fn_get_screen_info(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr info_out = args.far_ptr();
  write_far_ptr(state, info_out, state.info.address());
}

// Each argument is read in a statement of its own because the cursor moves on with every read: the
// result pointer comes first in the frame, then `a`, then `b`. Reading them inside one call would
// leave their order to the compiler.
void fn_attrs_differ(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr result_out = args.far_ptr();
  const std::uint16_t a = args.word();
  const std::uint16_t b = args.word();
  write_word(state, result_out, attrs_differ(state, a, b));
}

void fn_attr_visible(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr result_out = args.far_ptr();
  const std::uint16_t attribute = args.word();
  write_word(state, result_out, attr_visible(state, attribute));
}

// The pointer serves as input and output, so the adjusted word replaces the one it was made from.
// Null has to return before the read.
void fn_adjust_attr(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr attribute = args.far_ptr();
  if (attribute.is_null()) return;
  const std::uint16_t adjusted = adjust_attr(state, state.pc.door.read16(attribute));
  state.pc.door.write16(attribute, adjusted);
}

}  // namespace pcscreen::display
