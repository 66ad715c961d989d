// SPDX-License-Identifier: MIT
#include "host/program_memory.hpp"

#include <stdexcept>
#include <string>

namespace pcscreen::host {

namespace {
constexpr std::uint32_t kAlignment = 16;
}

FarPtr ProgramMemory::allocate(std::uint32_t size) {
  // Even an empty piece takes room, so every allocation has an address of its own.
  const std::uint32_t rounded =
      size == 0 ? kAlignment : (size + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded > end_ - next_) {
    throw std::length_error("host program memory exhausted: " + std::to_string(size) +
                            " bytes asked, " + std::to_string(end_ - next_) + " left");
  }
  const FarPtr at{static_cast<std::uint16_t>(next_), segment_};
  next_ += rounded;
  return at;
}

}  // namespace pcscreen::host
