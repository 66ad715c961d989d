// SPDX-License-Identifier: MIT
#include "host/host_memory.hpp"

#include <algorithm>

namespace pcscreen::host {

// The fill and copy routines ask the address space for a direct span over the whole range and, if
// it comes back empty, go through single-byte accesses instead. first_byte_not reads byte by byte
// throughout and stops at the first mismatch.
void fill_memory(pc::AddressSpace& memory, std::uint32_t linear, std::size_t length,
                 std::uint8_t value) {
  // A zero length is finished here too, since an empty span then says nothing about the kind of
  // memory.
  if (const auto direct = memory.ram_span(linear, length); !direct.empty() || length == 0) {
    std::fill(direct.begin(), direct.end(), value);
    return;
  }
  for (std::size_t i = 0; i < length; ++i) {
    memory.write8(static_cast<std::uint32_t>(linear + i), value);
  }
}

void copy_into_memory(pc::AddressSpace& memory, std::uint32_t linear,
                      std::span<const std::uint8_t> bytes) {
  if (const auto direct = memory.ram_span(linear, bytes.size()); !direct.empty() || bytes.empty()) {
    std::copy(bytes.begin(), bytes.end(), direct.begin());
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    memory.write8(static_cast<std::uint32_t>(linear + i), bytes[i]);
  }
}

void copy_from_memory(pc::AddressSpace& memory, std::uint32_t linear, std::span<std::uint8_t> out) {
  if (const auto direct = memory.const_span(linear, out.size()); !direct.empty() || out.empty()) {
    std::copy(direct.begin(), direct.end(), out.begin());
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = memory.read8(static_cast<std::uint32_t>(linear + i));
  }
}

// The index counts from linear: looking for EEh in the bytes EE EE 00 gives 2. A zero length gives
// nothing.
std::optional<std::size_t> first_byte_not(pc::AddressSpace& memory, std::uint32_t linear,
                                          std::size_t length, std::uint8_t value) {
  for (std::size_t i = 0; i < length; ++i) {
    if (memory.read8(static_cast<std::uint32_t>(linear + i)) != value) return i;
  }
  return std::nullopt;
}

}  // namespace pcscreen::host
