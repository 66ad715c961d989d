// SPDX-License-Identifier: MIT
#include "input/input_handlers.hpp"
#include "input/keyboard.hpp"

namespace pcscreen::input {

// No result goes through a null pointer: a null key_out still has its key read, as the host
// asked, and the key is lost.
void fn_get_key(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr key_out = args.far_ptr();
  const KeyCode key = get_key(state);
  if (!key_out.is_null()) state.pc.door.write16(key_out, key);
}

void fn_key_ready(driver::DriverState& state, driver::ArgCursor& args) {
  const FarPtr ready_out = args.far_ptr();
  if (ready_out.is_null()) return;
  state.pc.door.write16(ready_out, bios_key_ready(state) ? 1 : 0);
}

void fn_flush_keys(driver::DriverState& state, driver::ArgCursor&) {
  flush_keys(state);
}

}  // namespace pcscreen::input
