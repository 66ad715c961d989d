// SPDX-License-Identifier: MIT
#include "host/session.hpp"

#include <utility>

#include "host/driver_loader.hpp"

namespace pcscreen::host {

// Moves the machine configuration into a heap-allocated machine, then has the host publish its
// table before the driver is loaded.
Session::Session(pc::MachineConfig machine_config, HostConfig host_config)
    : machine_(std::make_unique<pc::Machine>(std::move(machine_config))),
      host_(*machine_, host_config),
      driver_(load_driver(*machine_)),
      client_(*machine_, host_, *driver_) {}

}  // namespace pcscreen::host
