// SPDX-License-Identifier: MIT
#include "driver/lifecycle_handlers.hpp"

#include "driver/shutdown.hpp"
#include "driver/startup.hpp"

namespace pcscreen::driver {

void fn_terminate(DriverState& state, ArgCursor&) {
  shutdown(state, true);
}

// False leaves the display mode and the blink timer hook in place; hooks on the break vectors and
// the images still go.
void fn_suspend(DriverState& state, ArgCursor&) {
  shutdown(state, false);
}

void fn_init(DriverState& state, ArgCursor& args) {
  const FarPtr options = args.far_ptr();
  const FarPtr services = args.far_ptr();
  const FarPtr version_out = args.far_ptr();
  // Stored before startup runs, so host calls from then on go through this table.
  state.life.services = services;
  startup(state, options);
  // A null result pointer would aim the version at the interrupt vector table.
  if (version_out.is_null()) return;
  const FarPtr version = state.data.version_text();
  state.pc.door.write16(version_out, version.offset);
  state.pc.door.write16(version_out.plus(2), version.segment);
}

}  // namespace pcscreen::driver
