// SPDX-License-Identifier: MIT
#include "apps/edit/ui/window_memory.hpp"

#include "host/reference_host.hpp"

namespace pcscreen::apps::edit {
namespace {

// Hands out pieces of one block of program memory as a stack: top_ is the first free offset, and
// pieces_ holds the start of each piece still taken.
constexpr std::uint32_t kAlignment = 16;

}  // namespace

WindowMemory::WindowMemory(host::ReferenceHost& host, std::uint32_t bytes)
    : base_(host.program_alloc(bytes)), capacity_(bytes) {}

FarPtr WindowMemory::take(std::uint32_t size) {
  // Rounds up to whole units of 16: 17 bytes take 32.
  const std::uint32_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
  if (rounded > capacity_ - top_) return {};
  const FarPtr at = base_.plus(static_cast<std::uint16_t>(top_));
  pieces_.push_back(top_);
  top_ += rounded;
  return at;
}

void WindowMemory::give_back(FarPtr at) {
  const std::uint32_t offset = static_cast<std::uint32_t>(at.offset - base_.offset);
  // With pieces at 0, 32 and 64, giving back 32 also drops 64.
  while (!pieces_.empty() && pieces_.back() >= offset) {
    top_ = pieces_.back();
    pieces_.pop_back();
  }
}

}  // namespace pcscreen::apps::edit
