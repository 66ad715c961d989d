// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "pc/core/machine_fault.hpp"

namespace pcscreen::pc {

// A read waited for a key that will never come: the buffer is empty and no input source is left
// to fill it. Ends the run instead of waiting for ever.
class InputExhausted : public MachineFault {
 public:
  explicit InputExhausted(const std::string& what) : MachineFault("input exhausted: " + what) {}
};

}  // namespace pcscreen::pc
