// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

#include "driver/driver.hpp"
#include "host/client.hpp"
#include "host/host_config.hpp"
#include "host/reference_host.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"

namespace pcscreen::host {

// One emulated PC with the reference host and the driver loaded into it, and the host's typed
// client: everything a test or a front end needs to run the driver. Non-copyable; the parts
// refer to one another.
class Session {
 public:
  explicit Session(pc::MachineConfig machine_config = {}, HostConfig host_config = {});
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  pc::Machine& machine() { return *machine_; }
  ReferenceHost& host() { return host_; }
  driver::Driver& driver() { return *driver_; }
  Client& client() { return client_; }

 private:
  // In order of construction: the host needs the machine, the driver its place in memory, and
  // the client all three.
  std::unique_ptr<pc::Machine> machine_;
  ReferenceHost host_;
  std::unique_ptr<driver::Driver> driver_;
  Client client_;
};

}  // namespace pcscreen::host
