// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::host {

// Memory of the host program itself, inside its own segment: a bump allocator over
// [begin, end) that hands out 16-byte aligned pieces until it is reset. Running out is a fault
// of the host program (std::length_error), never of the driver.
class ProgramMemory {
 public:
  ProgramMemory(std::uint16_t segment, std::uint16_t begin, std::uint32_t end)
      : segment_(segment), begin_(begin), end_(end), next_(begin) {}

  FarPtr allocate(std::uint32_t size);
  void reset() { next_ = begin_; }

  std::uint32_t used() const { return next_ - begin_; }
  std::uint32_t capacity() const { return end_ - begin_; }
  // Whether `at` lies in this memory's range (allocated or not).
  bool contains(FarPtr at) const {
    return at.segment == segment_ && at.offset >= begin_ && at.offset < end_;
  }

 private:
  std::uint16_t segment_;
  std::uint32_t begin_;
  std::uint32_t end_;
  std::uint32_t next_;
};

}  // namespace pcscreen::host
