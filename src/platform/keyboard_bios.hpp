// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>

#include "platform/door.hpp"

namespace pcscreen::platform {

// The keyboard BIOS (interrupt 16h): AH scan code, AL character.
class KeyboardBios {
 public:
  explicit KeyboardBios(Door& door) : door_(door) {}

  std::uint16_t read_key();                 // 00h, waits for a key
  std::optional<std::uint16_t> peek_key();  // 01h: the waiting key, or none (ZF set)

 private:
  Door& door_;
};

}  // namespace pcscreen::platform
