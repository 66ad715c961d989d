// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::driver {

// Walks the arguments that follow the function code in the host's frame: 2 bytes per word,
// 4 per far pointer (offset first). Words past the end of a short frame read as zero; the
// cursor never reads past the frame.
class ArgCursor {
 public:
  explicit ArgCursor(std::span<const std::uint16_t> frame) : frame_(frame) {}

  std::uint16_t word() {
    const std::uint16_t value = next_ < frame_.size() ? frame_[next_] : 0;
    ++next_;
    return value;
  }
  std::int16_t signed_word() { return static_cast<std::int16_t>(word()); }
  FarPtr far_ptr() {
    const std::uint16_t offset = word();
    const std::uint16_t segment = word();
    return {offset, segment};
  }
  // Bytes of arguments consumed so far.
  std::size_t consumed_bytes() const { return (next_ - 1) * 2; }

 private:
  std::span<const std::uint16_t> frame_;
  std::size_t next_ = 1;  // word 0 is the function code
};

}  // namespace pcscreen::driver
