// SPDX-License-Identifier: MIT
#include "driver/break_handler.hpp"

namespace pcscreen::driver {

namespace {

// Runs at interrupt time. It leaves every register as it found it and touches nothing but the
// host's break word, which it finds through the service table afresh each time. A table or
// break word pointer that is null is not followed: writing there would hit the vector table.
void break_handler(DriverState& state) {
  if (state.life.services.is_null()) return;
  const FarPtr flag = state.host().break_flag();
  if (flag.is_null()) return;
  state.pc.door.write16(flag, 1);
}

FarPtr break_handler_address(DriverState& state) {
  if (state.life.break_handler_address.is_null()) {
    state.life.break_handler_address = state.pc.door.bind_interrupt_routine(
        "break handler", [&state](platform::Regs&) { break_handler(state); });
  }
  return state.life.break_handler_address;
}

void hook(DriverState& state, std::uint8_t vector, FarPtr& old_vector) {
  if (!old_vector.is_null()) return;
  old_vector = state.pc.dos.get_vector(vector);
  state.pc.dos.set_vector(vector, break_handler_address(state));
}

void unhook(DriverState& state, std::uint8_t vector, FarPtr& old_vector) {
  if (old_vector.is_null()) return;
  state.pc.dos.set_vector(vector, old_vector);
  old_vector = {};
}

}  // namespace

void hook_break_vectors(DriverState& state) {
  hook(state, kBreakVector, state.life.old_break_vector);
  hook(state, kCtrlCVector, state.life.old_ctrl_c_vector);
}

void unhook_break_vectors(DriverState& state) {
  unhook(state, kBreakVector, state.life.old_break_vector);
  unhook(state, kCtrlCVector, state.life.old_ctrl_c_vector);
}

}  // namespace pcscreen::driver
