// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// DOS services (interrupt 21h) the driver uses: interrupt vectors and the DESQview test.
class Dos {
 public:
  explicit Dos(Door& door) : door_(door) {}

  FarPtr get_vector(std::uint8_t number);                // 35h: ES:BX
  void set_vector(std::uint8_t number, FarPtr routine);  // 25h: DS:DX
  // 2B01h with CX 4445h, DX 5153h: the DESQview version in BX, or 0 when AL comes back FFh.
  std::uint16_t desqview_version();

 private:
  Door& door_;
};

}  // namespace pcscreen::platform
