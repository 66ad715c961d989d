// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/core/trace.hpp"
#include "platform/regs.hpp"

namespace pcscreen::driver::testing {

// The registers of each software interrupt the driver itself issued (not those firmware issued
// in turn), in order, optionally only those with the function in AH (and AL).
inline std::vector<platform::Regs> driver_interrupts(const pc::Trace& trace, std::uint8_t vector,
                                                     std::optional<std::uint8_t> ah = {},
                                                     std::optional<std::uint8_t> al = {}) {
  std::vector<platform::Regs> calls;
  for (const pc::TraceEvent& e : trace.events()) {
    if (e.kind != pc::TraceEvent::Kind::kInterrupt || e.depth != 0 || e.vector != vector) continue;
    if (ah && e.in.ah() != *ah) continue;
    if (al && e.in.al() != *al) continue;
    calls.push_back(e.in);
  }
  return calls;
}

inline std::vector<platform::Regs> video_calls(const pc::Trace& trace,
                                               std::optional<std::uint8_t> ah = {},
                                               std::optional<std::uint8_t> al = {}) {
  return driver_interrupts(trace, 0x10, ah, al);
}

}  // namespace pcscreen::driver::testing
