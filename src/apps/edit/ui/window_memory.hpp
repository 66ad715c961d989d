// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <vector>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::host {
class ReferenceHost;
}

namespace pcscreen::apps::edit {

// Room in the host program's own memory for window records and pixel images. Popups close in
// the reverse order of opening, so the room is a stack: the last piece taken is the first
// given back, and the memory is reused for ever after.
class WindowMemory {
 public:
  WindowMemory(host::ReferenceHost& host, std::uint32_t bytes);

  // A piece of `size` bytes, or null when the room is used up.
  FarPtr take(std::uint32_t size);
  // Gives back the last piece taken (and, if `at` is an older one, every piece after it).
  void give_back(FarPtr at);
  std::uint32_t in_use() const { return top_; }

 private:
  FarPtr base_;
  std::uint32_t capacity_;
  std::uint32_t top_ = 0;
  std::vector<std::uint32_t> pieces_;  // offsets from base_
};

}  // namespace pcscreen::apps::edit
