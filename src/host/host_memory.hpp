// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "pc/core/address_space.hpp"

namespace pcscreen::host {

// The host program's own access to emulated memory, by linear address. It is not the driver,
// so these accesses cost no door time; they take the direct path over plain RAM and go byte by
// byte where ROM or a device window lies in the range.
void fill_memory(pc::AddressSpace& memory, std::uint32_t linear, std::size_t length,
                 std::uint8_t value);
void copy_into_memory(pc::AddressSpace& memory, std::uint32_t linear,
                      std::span<const std::uint8_t> bytes);
void copy_from_memory(pc::AddressSpace& memory, std::uint32_t linear, std::span<std::uint8_t> out);
// The index of the first byte of the range that differs from `value`, or nothing.
std::optional<std::size_t> first_byte_not(pc::AddressSpace& memory, std::uint32_t linear,
                                          std::size_t length, std::uint8_t value);

}  // namespace pcscreen::host
