// SPDX-License-Identifier: MIT
#include "pc/core/machine_core.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "pc/core/machine_fault.hpp"

namespace pcscreen::pc {

namespace {

// Runs the processor's side of the emulated PC: interrupts, far calls, port and memory access, and
// the time they cost. Routines are host functions bound to far addresses; an interrupt reads its
// vector, looks up the routine at that address and calls it with the registers. Most operations
// first take a step of virtual time, which can make a timer tick due and so run an interrupt
// routine before the operation itself. Bulk paths do many writes at once when no tick falls among
// them, and otherwise fall back to the one-by-one versions in Door. Pending interrupts, the enable
// flag and the two depth counters are shared by all these paths.
std::string far_text(FarPtr p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X:%04X", p.segment, p.offset);
  return buf;
}

// The eight vectors 08h to 0Fh map to bits 0 to 7 of pending_irqs_, so vector 09h is bit 1.
constexpr std::uint8_t kFirstIrqVector = 0x08;
constexpr std::uint8_t kLastIrqVector = 0x0F;
constexpr std::uint8_t kTimerVector = 0x08;

}  // namespace

MachineCore::MachineCore() {
  // Until firmware installs its own, every vector leads to a routine that returns at once,
  // as the power-on code of a PC points unused vectors at an IRET.
  const FarPtr iret = bind_firmware_interrupt("unused interrupt", [](platform::Regs&) {});
  for (int v = 0; v < 256; ++v)
    set_vector(static_cast<std::uint8_t>(v), iret);
}

// --- vector table and routines ---

FarPtr MachineCore::vector(std::uint8_t number) {
  // A table entry takes four bytes from linear address 0, so vector 08h is read at 20h. The read
  // goes straight to memory and takes no step.
  return FarPtr::from_packed(memory_.read32(number * 4u));
}

void MachineCore::set_vector(std::uint8_t number, FarPtr routine) {
  memory_.write32(number * 4u, routine.packed());
}

FarPtr MachineCore::bind(std::uint16_t segment, std::uint16_t& next_offset, std::string_view name,
                         BoundRoutine routine) {
  if (next_offset > 0xFFF0) throw std::length_error("no code address left for bound routines");
  const FarPtr at{next_offset, segment};
  next_offset = static_cast<std::uint16_t>(next_offset + 16);
  routine.name = std::string(name);
  // Routines are keyed by linear address, so different segment and offset pairs for the same place
  // find the same one: 0040:0010 and 0041:0000 are both 410h. Binding again at an address replaces
  // what was there.
  routines_[at.linear()] = std::move(routine);
  return at;
}

FarPtr MachineCore::bind_firmware_interrupt(std::string_view name,
                                            platform::InterruptRoutine routine) {
  return bind(kFirmwareCodeSegment, next_firmware_offset_, name,
              BoundRoutine{{}, std::move(routine), {}});
}

FarPtr MachineCore::bind_interrupt_routine(std::string_view name,
                                           platform::InterruptRoutine routine) {
  // Unlike a firmware binding, this one costs a step, and it draws its address from the other code
  // segment and counter.
  step();
  return bind(kBoundCodeSegment, next_bound_offset_, name,
              BoundRoutine{{}, std::move(routine), {}});
}

FarPtr MachineCore::bind_far_routine(std::string_view name, FarRoutine routine) {
  // Only the far slot is filled. A vector pointed at this address makes run_routine() throw, just
  // as far_call() throws for a routine bound as an interrupt.
  return bind(kBoundCodeSegment, next_bound_offset_, name,
              BoundRoutine{{}, {}, std::move(routine)});
}

const MachineCore::BoundRoutine* MachineCore::find(FarPtr at) const {
  const auto it = routines_.find(at.linear());
  return it == routines_.end() ? nullptr : &it->second;
}

std::string MachineCore::routine_name(FarPtr at) const {
  const BoundRoutine* r = find(at);
  return r != nullptr ? r->name : std::string();
}

void MachineCore::run_routine(FarPtr at, platform::Regs& regs, std::uint8_t vector_for_message) {
  const BoundRoutine* routine = find(at);
  if (routine == nullptr || !routine->interrupt) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02X", vector_for_message);
    throw MachineFault("interrupt " + std::string(buf) + " leads to " + far_text(at) +
                       ", where no interrupt routine is bound");
  }
  // Copy: the routine may rebind or replace routines while it runs.
  const platform::InterruptRoutine body = routine->interrupt;
  // Trace events record this depth, so whatever the body does is shown one level deeper than its
  // caller.
  ++depth_;
  try {
    body(regs);
  } catch (...) {
    // The exception goes on to the caller, but the depth must come back first or later events
    // would be recorded too deep.
    --depth_;
    throw;
  }
  --depth_;
}

void MachineCore::record_interrupt(TraceEvent::Kind kind, std::uint8_t vector, FarPtr routine,
                                   const platform::Regs& in, const platform::Regs& out) {
  if (!trace_.enabled()) return;
  TraceEvent e;
  e.kind = kind;
  e.depth = depth_;
  e.vector = vector;
  e.routine = routine;
  e.in = in;
  e.out = out;
  trace_.record(std::move(e));
}

// --- interrupts ---

void MachineCore::interrupt(std::uint8_t number, platform::Regs& regs) {
  step();
  firmware_interrupt(number, regs);
}

// Shared core of interrupt(), without the step, so calling it directly costs no time for the call
// itself. The vector is read at this moment, so the latest hook is the one that runs.
void MachineCore::firmware_interrupt(std::uint8_t number, platform::Regs& regs) {
  const platform::Regs in = regs;
  const FarPtr target = vector(number);
  // Recorded after the routine so that nested events keep their order of completion readable;
  // the entry index keeps the outer event first.
  const std::size_t index = trace_.size();
  // The event is entered before the routine runs, with the entry registers as a provisional
  // result; complete() is handed the final ones afterwards. If the routine throws, complete() is
  // not reached.
  record_interrupt(TraceEvent::Kind::kInterrupt, number, target, in, in);
  run_routine(target, regs, number);
  trace_.complete(index, regs);
}

void MachineCore::chain_interrupt(FarPtr routine, platform::Regs& regs) {
  step();
  const platform::Regs in = regs;
  const std::size_t index = trace_.size();
  // The routine is reached by address and not through the table, so vector 0 is recorded, and a
  // fault message would also name interrupt 00.
  record_interrupt(TraceEvent::Kind::kChain, 0, routine, in, in);
  run_routine(routine, regs, 0);
  trace_.complete(index, regs);
}

void MachineCore::request_hardware_interrupt(std::uint8_t number) {
  if (number < kFirstIrqVector || number > kLastIrqVector) {
    throw std::invalid_argument("hardware interrupts use vectors 08h to 0Fh");
  }
  // One bit per line, so a second request for a line that is still pending merges with the first
  // and the routine runs once for both.
  pending_irqs_ |= 1u << (number - kFirstIrqVector);
  deliver_pending();
}

void MachineCore::deliver_pending() {
  // A hardware routine is never interrupted by another: requests made while one runs stay pending,
  // and this loop picks them up after it returns. With several waiting, the lowest vector goes
  // first, so the timer (08h) precedes 09h.
  while (pending_irqs_ != 0 && interrupts_enabled_ && hardware_depth_ == 0) {
    int irq = 0;
    while ((pending_irqs_ & (1u << irq)) == 0)
      ++irq;
    // Cleared before the routine runs, so that a new request for the same line made meanwhile is
    // kept and not wiped out.
    pending_irqs_ &= ~(1u << irq);
    const auto number = static_cast<std::uint8_t>(kFirstIrqVector + irq);
    // The routine gets a register set of its own, so the registers of the interrupted code stay
    // untouched.
    platform::Regs regs;
    const FarPtr target = vector(number);
    const std::size_t index = trace_.size();
    record_interrupt(TraceEvent::Kind::kHardwareInterrupt, number, target, regs, regs);
    ++hardware_depth_;
    try {
      run_routine(target, regs, number);
    } catch (...) {
      // Without this a throwing routine would leave the depth above zero, and no hardware
      // interrupt would be delivered again.
      --hardware_depth_;
      throw;
    }
    --hardware_depth_;
    trace_.complete(index, regs);
  }
}

void MachineCore::disable_interrupts() {
  // The step comes while interrupts may still be enabled, so a tick due on it can be delivered
  // before the flag drops.
  step();
  interrupts_enabled_ = false;
}

void MachineCore::enable_interrupts() {
  // A tick due on this step is only marked pending if interrupts are still off; deliver_pending()
  // below then runs it.
  step();
  interrupts_enabled_ = true;
  deliver_pending();
}

// --- time ---

void MachineCore::deliver_step_ticks(std::uint64_t due) {
  // In a storm each step counts as one due tick, but only when it can be delivered at once. With
  // interrupts off or a hardware routine running, only ticks that are really due are requested.
  if (clock_.tick_storm() && interrupts_enabled_ && hardware_depth_ == 0) due = 1;
  if (due > 0) request_hardware_interrupt(kTimerVector);
}

void MachineCore::advance_ns(std::uint64_t ns) {
  while (ns > 0) {
    // Time moves in slices that stop at each tick, so every tick raises its own request at the
    // right moment. With 10 ms left to the tick and 30 ms asked for, the slices are 10 ms, the
    // interrupt, then 20 ms. Time spent by the interrupt routine comes on top of ns.
    const std::uint64_t slice = std::min(ns, clock_.ns_to_next_tick());
    ns -= slice;
    if (clock_.advance_ns(slice) > 0) request_hardware_interrupt(kTimerVector);
  }
}

void MachineCore::advance_ticks(unsigned ticks) {
  // The distance is asked for afresh on each round, because the interrupt routine may itself have
  // used up time.
  for (unsigned i = 0; i < ticks; ++i)
    advance_ns(clock_.ns_to_next_tick());
}

// --- ports ---

std::uint8_t MachineCore::in(std::uint16_t port) {
  // The step precedes the read, so the device answers for the time after it, including the effects
  // of an interrupt delivered on the way.
  step();
  const std::uint8_t value = ports_.in(port);
  if (trace_.enabled()) {
    TraceEvent e;
    e.kind = TraceEvent::Kind::kPortIn;
    e.depth = depth_;
    e.port = port;
    e.value = value;
    trace_.record(std::move(e));
  }
  return value;
}

void MachineCore::out(std::uint16_t port, std::uint8_t value) {
  step();
  if (trace_.enabled()) {
    TraceEvent e;
    e.kind = TraceEvent::Kind::kPortOut;
    e.depth = depth_;
    e.port = port;
    e.value = value;
    trace_.record(std::move(e));
  }
  ports_.out(port, value);
}

void MachineCore::out_pairs(std::uint16_t index_port, std::span<const PortPair> pairs) {
  const auto data_port = static_cast<std::uint16_t>(index_port + 1);
  PortDevice* index_device = ports_.device(index_port);
  PortDevice* data_device = ports_.device(data_port);
  // Each pair counts as two port writes, so 5 pairs must have 10 steps free. The loop below
  // records no trace events.
  if (!bulk_allowed(2 * pairs.size())) {
    Door::out_pairs(index_port, pairs);
    return;
  }
  // The devices behind the two ports were chosen once for the run; each write is one call,
  // after its step of time (no tick can fall due on the way), as a device that looks at the
  // clock would see it one by one.
  for (const PortPair& pair : pairs) {
    advance_steps(1);
    // With no device behind a port the write is dropped, but its step is still spent.
    if (index_device != nullptr) index_device->out(index_port, pair.index);
    advance_steps(1);
    if (data_device != nullptr) data_device->out(data_port, pair.value);
  }
}

// Returns false to make the caller repeat the whole piece through Door, so a refusal must come
// before anything is written or any time is spent. The index and data ports must belong to one
// device.
bool MachineCore::bulk_register_run(std::uint16_t index_port, std::uint8_t index,
                                    std::span<const std::uint8_t> values, std::uint16_t segment,
                                    std::span<const std::uint16_t> offsets, std::uint8_t byte) {
  PortDevice* ports = ports_.device(index_port);
  if (ports == nullptr || ports_.device(static_cast<std::uint16_t>(index_port + 1)) != ports) {
    return false;
  }
  const std::uint32_t base = std::uint32_t{segment} << 4;
  // Every store lands in one window, with no wrap at the top of the address space: at once
  // when one window covers the whole segment (the VGA's at A000h), else by the offsets.
  MemoryWindow* window = memory_.window_over(base, base + 0xFFFF);
  if (window == nullptr) {
    // Needs at least one offset to give a valid range. Offsets 0400h and 0010h in segment A000h
    // ask for a window over A0010h to A0400h.
    std::uint16_t lowest = 0xFFFF, highest = 0;
    for (const std::uint16_t offset : offsets) {
      lowest = std::min(lowest, offset);
      highest = std::max(highest, offset);
    }
    window = memory_.window_over(base + lowest, base + highest);
  }
  if (window == nullptr) return false;
  const RegisterRun run{index_port,     index,         values.data(), base,
                        offsets.data(), values.size(), byte};
  if (!window->write_under_register(ports, run)) return false;
  // Three steps per value, the same cost that the caller budgeted with bulk_groups(3): 10 values
  // take 30.
  advance_steps(3 * values.size());
  return true;
}

void MachineCore::write_bytes_under_register(std::uint16_t index_port, std::uint8_t index,
                                             std::span<const std::uint8_t> values,
                                             std::uint16_t segment,
                                             std::span<const std::uint16_t> offsets,
                                             std::uint8_t byte) {
  // The shorter span decides; surplus values or offsets are ignored.
  const std::size_t count = std::min(values.size(), offsets.size());
  std::size_t done = 0;
  while (done < count) {
    const std::size_t budget = bulk_groups(3);
    // A budget of 0 means that not even one group of three fits, so a single value goes through
    // Door and gets past the tick. If 10 values meet budgets of 4, 0 and 100, the pieces are 4, 1
    // and 5 values.
    const std::size_t take = std::min(budget == 0 ? 1 : budget, count - done);
    const auto piece_values = values.subspan(done, take);
    const auto piece_offsets = offsets.subspan(done, take);
    if (budget == 0 ||
        !bulk_register_run(index_port, index, piece_values, segment, piece_offsets, byte)) {
      Door::write_bytes_under_register(index_port, index, piece_values, segment, piece_offsets,
                                       byte);
    }
    done += take;
  }
}

// Here too false means that nothing was done. The lines argument must be the sum of the column
// lengths, since the time spent is computed from it alone.
bool MachineCore::bulk_column_run(std::uint16_t index_port, std::uint8_t index,
                                  std::uint16_t segment, std::span<const RegisterColumn> columns,
                                  std::size_t lines, std::uint16_t stride, std::uint8_t byte) {
  PortDevice* ports = ports_.device(index_port);
  if (ports == nullptr || ports_.device(static_cast<std::uint16_t>(index_port + 1)) != ports) {
    return false;
  }
  // Column offsets wrap inside the segment, so one window must cover all of it.
  const std::uint32_t base = std::uint32_t{segment} << 4;
  MemoryWindow* window = memory_.window_over(base, base + 0xFFFF);
  if (window == nullptr) return false;
  const ColumnRun run{index_port, index, base, columns, stride, byte};
  if (!window->write_columns_under_register(ports, run)) return false;
  advance_steps(3 * lines);
  return true;
}

void MachineCore::write_columns_under_register(std::uint16_t index_port, std::uint8_t index,
                                               std::uint16_t segment,
                                               std::span<const RegisterColumn> columns,
                                               std::uint16_t stride, std::uint8_t byte) {
  // Whole columns go in bulk while they fit before the next tick; the column in which a tick
  // falls due is split there.
  std::size_t c = 0;
  std::size_t line = 0;  // lines of column c already done
  while (c < columns.size()) {
    const RegisterColumn& column = columns[c];
    const std::size_t left = column.values.size() - line;
    // Covers finished columns as well as empty ones, which therefore cost no time.
    if (left == 0) {
      ++c;
      line = 0;
      continue;
    }
    const std::size_t budget = bulk_groups(3);
    // A column already begun stays on this path until it is done, even if the rest would fit,
    // because the bulk path below starts each column at its first line.
    if (line > 0 || left > budget) {
      const std::size_t take = std::min(budget == 0 ? 1 : budget, left);
      // The piece starts where the last one stopped, cut to 16 bits so that it wraps inside the
      // segment: offset 0100h, stride 80 and 3 lines done give 01F0h.
      const RegisterColumn piece{column.values.subspan(line, take),
                                 static_cast<std::uint16_t>(column.offset + line * stride)};
      const std::span<const RegisterColumn> pieces(&piece, 1);
      if (budget == 0 || !bulk_column_run(index_port, index, segment, pieces, take, stride, byte)) {
        Door::write_columns_under_register(index_port, index, segment, pieces, stride, byte);
      }
      line += take;
      continue;
    }
    std::size_t end = c;
    std::size_t lines = 0;
    // Takes as many whole columns as the budget holds: with 40 and columns of 16 lines, two go now
    // (32) and the third waits. Column c is already known to fit, so at least one is taken and the
    // outer loop moves on.
    while (end < columns.size() && lines + columns[end].values.size() <= budget)
      lines += columns[end++].values.size();
    const auto whole = columns.subspan(c, end - c);
    if (!bulk_column_run(index_port, index, segment, whole, lines, stride, byte)) {
      Door::write_columns_under_register(index_port, index, segment, whole, stride, byte);
    }
    c = end;
  }
}

// --- memory ---

std::uint8_t MachineCore::read8(FarPtr at) {
  step();
  return memory_.read8(at.linear());
}

std::uint16_t MachineCore::read16(FarPtr at) {
  // One step covers both bytes, so no tick can fall between the two halves of a word.
  step();
  const std::uint16_t low = memory_.read8(at.linear());
  const std::uint16_t high = memory_.read8(at.plus(1).linear());
  return static_cast<std::uint16_t>(low | (high << 8));
}

void MachineCore::write8(FarPtr at, std::uint8_t value) {
  step();
  memory_.write8(at.linear(), value);
}

void MachineCore::write16(FarPtr at, std::uint16_t value) {
  step();
  memory_.write8(at.linear(), static_cast<std::uint8_t>(value & 0xFF));
  memory_.write8(at.plus(1).linear(), static_cast<std::uint8_t>(value >> 8));
}

void MachineCore::read_bytes(FarPtr at, std::span<std::uint8_t> out) {
  // The whole block costs a single step, whatever its length.
  step();
  // The direct copy needs a contiguous view and a range that stays inside the segment. 32 bytes
  // from offset FFF0h would end at 10010h, so they are read one at a time through plus().
  if (const auto direct = memory_.const_span(at.linear(), out.size());
      !direct.empty() && at.offset + out.size() <= 0x10000u) {
    std::copy(direct.begin(), direct.end(), out.begin());
    return;
  }
  for (std::size_t i = 0; i < out.size(); ++i)
    out[i] = memory_.read8(at.plus(i).linear());
}

void MachineCore::write_bytes(FarPtr at, std::span<const std::uint8_t> bytes) {
  step();
  // Same test as in read_bytes(), but for a writable view; a destination without one gets each
  // byte through write8().
  if (const auto direct = memory_.ram_span(at.linear(), bytes.size());
      !direct.empty() && at.offset + bytes.size() <= 0x10000u) {
    std::copy(bytes.begin(), bytes.end(), direct.begin());
    return;
  }
  for (std::size_t i = 0; i < bytes.size(); ++i)
    memory_.write8(at.plus(i).linear(), bytes[i]);
}

std::span<std::uint8_t> MachineCore::ram_span(FarPtr at, std::size_t length) {
  // The refresh asks for two views on every call: without a tick on the way the view is a few
  // tests, and the step with its interrupt goes apart, so that this path saves no registers.
  if (!clock_.quiet_step()) [[unlikely]]
    return ram_span_after_tick(at, length);
  // An empty view is a normal answer here, for a range that runs past the segment's end, so
  // callers must check for it before writing.
  if (at.offset + length > 0x10000u) return {};
  return memory_.ram_span(at.linear(), length);
}

std::span<std::uint8_t> MachineCore::ram_span_after_tick(FarPtr at, std::size_t length) {
  step();
  if (at.offset + length > 0x10000u) return {};
  return memory_.ram_span(at.linear(), length);
}

// --- far calls ---

std::uint32_t MachineCore::far_call(FarPtr routine, std::span<const std::uint16_t> args) {
  step();
  const BoundRoutine* target = find(routine);
  // A routine bound only as an interrupt is refused as well, since its far slot is empty.
  if (target == nullptr || !target->far) {
    throw MachineFault("far call to " + far_text(routine) + ", where no routine is bound");
  }
  // Copied because the body may bind over its own address while it runs.
  const FarRoutine body = target->far;
  ++depth_;
  std::uint32_t result = 0;
  try {
    result = body(args);
  } catch (...) {
    --depth_;
    throw;
  }
  --depth_;
  // Recorded only after the body returns, since the event carries the result. Events from inside
  // the call therefore come before it in the trace, unlike those of an interrupt, and a call that
  // throws leaves none.
  if (trace_.enabled()) {
    TraceEvent e;
    e.kind = TraceEvent::Kind::kFarCall;
    e.depth = depth_;
    e.routine = routine;
    e.args.assign(args.begin(), args.end());
    e.result = result;
    trace_.record(std::move(e));
  }
  return result;
}

}  // namespace pcscreen::pc
