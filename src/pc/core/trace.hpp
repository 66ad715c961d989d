// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pcscreen/far_ptr.hpp"
#include "platform/regs.hpp"

namespace pcscreen::pc {

// One operation that crossed the door, or an interrupt the hardware raised.
struct TraceEvent {
  enum class Kind : std::uint8_t {
    kInterrupt,
    kHardwareInterrupt,
    kChain,
    kPortIn,
    kPortOut,
    kFarCall
  };
  Kind kind = Kind::kInterrupt;
  int depth = 0;  // nesting: 0 for the driver's own operations, more inside interrupt routines
  std::uint8_t vector = 0;
  platform::Regs in{};
  platform::Regs out{};
  std::uint16_t port = 0;
  std::uint8_t value = 0;
  FarPtr routine{};
  std::vector<std::uint16_t> args;
  std::uint32_t result = 0;

  // One line, for example "int 10 ax=1003 bx=0000 cx=0000 dx=0000 -> ax=1003 ...".
  std::string to_string() const;
};

// An ordered record of the operations through the door; off until enabled.
class Trace {
 public:
  void enable(bool on = true) { enabled_ = on; }
  bool enabled() const { return enabled_; }
  void clear() { events_.clear(); }
  void record(TraceEvent event);
  // Fill in the registers an interrupt returned with, once its routine has run.
  void complete(std::size_t index, const platform::Regs& out) {
    if (index < events_.size()) events_[index].out = out;
  }
  std::size_t size() const { return events_.size(); }
  const std::vector<TraceEvent>& events() const { return events_; }
  std::vector<std::string> lines() const;
  std::string text() const;  // lines joined with '\n'

 private:
  bool enabled_ = false;
  std::vector<TraceEvent> events_;
};

}  // namespace pcscreen::pc
