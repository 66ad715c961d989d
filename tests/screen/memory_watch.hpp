// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "pc/core/address_space.hpp"
#include "pcscreen/far_ptr.hpp"

namespace pcscreen::screen::testing {

// A snapshot of conventional memory and the text video window, to find writes that landed
// anywhere but where a call may write.
class MemoryWatch {
 public:
  static constexpr std::uint32_t kEnd = 0xC0000;

  explicit MemoryWatch(pc::AddressSpace& memory) : memory_(memory), before_(kEnd) {
    for (std::uint32_t a = 0; a < kEnd; ++a)
      before_[a] = memory_.read8(a);
  }

  // [first, first + bytes) may change.
  MemoryWatch& allow(std::uint32_t first, std::uint32_t bytes) {
    allowed_.emplace_back(first, first + bytes);
    return *this;
  }
  MemoryWatch& allow(FarPtr at, std::uint32_t bytes) { return allow(at.linear(), bytes); }

  ::testing::AssertionResult nothing_else_changed() {
    for (std::uint32_t a = 0; a < kEnd; ++a) {
      if (memory_.read8(a) == before_[a] || is_allowed(a)) continue;
      return ::testing::AssertionFailure() << "byte " << std::hex << a << " changed from "
                                           << int{before_[a]} << " to " << int{memory_.read8(a)};
    }
    return ::testing::AssertionSuccess();
  }

 private:
  bool is_allowed(std::uint32_t a) const {
    for (const auto& [first, end] : allowed_) {
      if (a >= first && a < end) return true;
    }
    return false;
  }

  pc::AddressSpace& memory_;
  std::vector<std::uint8_t> before_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> allowed_;
};

}  // namespace pcscreen::screen::testing
