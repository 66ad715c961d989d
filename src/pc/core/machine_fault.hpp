// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>

namespace pcscreen::pc {

// The emulated PC cannot go on: control reached an address where no routine lives, or a
// blocking read found no input. Ends the run with a clear message instead of wild behaviour.
class MachineFault : public std::runtime_error {
 public:
  explicit MachineFault(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace pcscreen::pc
