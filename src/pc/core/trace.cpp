// SPDX-License-Identifier: MIT
#include "pc/core/trace.hpp"

#include <cstdio>

namespace pcscreen::pc {

namespace {

// Stores events while tracing is on and turns them into text on request. lines and text both
// format through TraceEvent::to_string, in the order recorded, and numbers come out in zero-padded
// lower-case hex.
std::string hex(unsigned value, int digits) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*x", digits, value);
  return buf;
}

std::string regs_text(const platform::Regs& r) {
  return "ax=" + hex(r.ax, 4) + " bx=" + hex(r.bx, 4) + " cx=" + hex(r.cx, 4) +
         " dx=" + hex(r.dx, 4) + " si=" + hex(r.si, 4) + " di=" + hex(r.di, 4) +
         " bp=" + hex(r.bp, 4) + " ds=" + hex(r.ds, 4) + " es=" + hex(r.es, 4) +
         " fl=" + hex(r.flags, 4);
}

std::string far_text(FarPtr p) {
  return hex(p.segment, 4) + ":" + hex(p.offset, 4);
}

}  // namespace

std::string TraceEvent::to_string() const {
  // Two spaces for each nesting level, so an event at depth 2 is indented by four.
  std::string line(static_cast<std::size_t>(depth) * 2, ' ');
  switch (kind) {
    case Kind::kInterrupt:
    case Kind::kHardwareInterrupt:
    case Kind::kChain:
      line += kind == Kind::kInterrupt ? "int " : kind == Kind::kChain ? "chain " : "irq int ";
      // A chain is identified by the far address it jumps to, the other two kinds by their vector.
      if (kind == Kind::kChain) {
        line += far_text(routine) + " ";
      } else {
        line += hex(vector, 2) + " ";
      }
      line += regs_text(in) + " -> " + regs_text(out);
      break;
    case Kind::kPortIn:
      line += "in " + hex(port, 4) + " -> " + hex(value, 2);
      break;
    case Kind::kPortOut:
      line += "out " + hex(port, 4) + " " + hex(value, 2);
      break;
    case Kind::kFarCall: {
      line += "call " + far_text(routine) + " (";
      for (std::size_t i = 0; i < args.size(); ++i) {
        if (i != 0) line += " ";
        line += hex(args[i], 4);
      }
      // The high word comes first, so a result of 00012345h prints as 0001:2345.
      line += ") -> " + hex(result >> 16, 4) + ":" + hex(result & 0xFFFF, 4);
      break;
    }
  }
  return line;
}

void Trace::record(TraceEvent event) {
  // Switching the trace off only stops new events; those already stored remain until clear.
  if (enabled_) events_.push_back(std::move(event));
}

std::vector<std::string> Trace::lines() const {
  std::vector<std::string> out;
  out.reserve(events_.size());
  for (const TraceEvent& e : events_)
    out.push_back(e.to_string());
  return out;
}

std::string Trace::text() const {
  std::string out;
  for (const TraceEvent& e : events_) {
    out += e.to_string();
    // The last line gets its newline too, and an empty trace gives an empty string.
    out += '\n';
  }
  return out;
}

}  // namespace pcscreen::pc
