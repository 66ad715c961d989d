// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "pc/core/address_space.hpp"
#include "pc/core/port_bus.hpp"
#include "pc/core/trace.hpp"
#include "pc/core/virtual_clock.hpp"
#include "platform/door.hpp"

namespace pcscreen::pc {

// A host routine reached by a far call: word arguments in, DX:AX out.
using FarRoutine = std::function<std::uint32_t(std::span<const std::uint16_t>)>;

// The CPU-side heart of the emulated PC: address space, port bus, interrupt vector table,
// bound routines, virtual clock and trace. It implements the driver's door; the devices and
// firmware of a full machine attach to it.
class MachineCore : public platform::Door {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  // Where routines bound at run time get their code addresses.
  static constexpr std::uint16_t kFirmwareCodeSegment = 0xF000;
  static constexpr std::uint16_t kBoundCodeSegment = 0xC800;

  MachineCore();
  MachineCore(const MachineCore&) = delete;
  MachineCore& operator=(const MachineCore&) = delete;

  // --- the door ---
  void interrupt(std::uint8_t vector, platform::Regs& regs) override;
  void chain_interrupt(FarPtr routine, platform::Regs& regs) override;
  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;
  void out_pairs(std::uint16_t index_port, std::span<const PortPair> pairs) override;
  void write_bytes_under_register(std::uint16_t index_port, std::uint8_t index,
                                  std::span<const std::uint8_t> values, std::uint16_t segment,
                                  std::span<const std::uint16_t> offsets,
                                  std::uint8_t byte) override;
  void write_columns_under_register(std::uint16_t index_port, std::uint8_t index,
                                    std::uint16_t segment, std::span<const RegisterColumn> columns,
                                    std::uint16_t stride, std::uint8_t byte) override;
  std::uint8_t read8(FarPtr at) override;
  std::uint16_t read16(FarPtr at) override;
  void write8(FarPtr at, std::uint8_t value) override;
  void write16(FarPtr at, std::uint16_t value) override;
  void read_bytes(FarPtr at, std::span<std::uint8_t> out) override;
  void write_bytes(FarPtr at, std::span<const std::uint8_t> bytes) override;
  std::span<std::uint8_t> ram_span(FarPtr at, std::size_t length) override;
  std::uint32_t far_call(FarPtr routine, std::span<const std::uint16_t> args) override;
  FarPtr bind_interrupt_routine(std::string_view name, platform::InterruptRoutine routine) override;
  void disable_interrupts() override;
  void enable_interrupts() override;

  // --- the machine's own side (firmware, devices, hosts, tests) ---
  AddressSpace& memory() { return memory_; }
  const AddressSpace& memory() const { return memory_; }
  PortBus& ports() { return ports_; }
  Trace& trace() { return trace_; }
  const Trace& trace() const { return trace_; }
  VirtualClock& clock() { return clock_; }

  FarPtr vector(std::uint8_t number);
  void set_vector(std::uint8_t number, FarPtr routine);

  // Firmware routines live in the BIOS segment; installing one on a vector is the firmware's
  // power-on job.
  FarPtr bind_firmware_interrupt(std::string_view name, platform::InterruptRoutine routine);
  // A far routine of a host program (for its service table).
  FarPtr bind_far_routine(std::string_view name, FarRoutine routine);
  // The name a routine was bound with, or empty.
  std::string routine_name(FarPtr at) const;

  // A software interrupt issued by firmware itself (for example the timer BIOS calling 1Ch);
  // goes through the vector table like any other, without costing door time.
  void firmware_interrupt(std::uint8_t vector, platform::Regs& regs);
  // A hardware interrupt request (timer, keyboard). Delivered now when interrupts are enabled
  // and no hardware interrupt is being serviced, otherwise held until they are.
  void request_hardware_interrupt(std::uint8_t vector);
  bool interrupts_enabled() const { return interrupts_enabled_; }
  bool in_hardware_interrupt() const { return hardware_depth_ > 0; }

  // Let virtual time pass (tests, idle waits); due timer ticks are delivered as they fall due.
  void advance_ns(std::uint64_t ns);
  void advance_ticks(unsigned ticks);

 protected:
  // One door operation's worth of virtual time, delivering the timer ticks that fell due.
  // Inline: every operation pays it, and almost always no tick falls due.
  void step() {
    const std::uint64_t due = clock_.step();
    if (due > 0 || clock_.tick_storm()) [[unlikely]]
      deliver_step_ticks(due);
  }

 private:
  struct BoundRoutine {
    std::string name;
    platform::InterruptRoutine interrupt;
    FarRoutine far;
  };

  FarPtr bind(std::uint16_t segment, std::uint16_t& next_offset, std::string_view name,
              BoundRoutine routine);
  const BoundRoutine* find(FarPtr at) const;
  void run_routine(FarPtr at, platform::Regs& regs, std::uint8_t vector_for_message);
  void deliver_pending();
  void deliver_step_ticks(std::uint64_t due);
  // ram_span when its step may raise a tick.
  [[gnu::noinline]] std::span<std::uint8_t> ram_span_after_tick(FarPtr at, std::size_t length);
  // Whether `operations` door operations from now on may run in bulk: nothing is traced, and
  // no timer tick falls due before the last of them, so that no interrupt could come between.
  bool bulk_allowed(std::size_t operations) const {
    return !trace_.enabled() && !clock_.tick_storm() &&
           operations < clock_.ns_to_next_tick() / VirtualClock::kStepNs;
  }
  // How many groups of `per_group` operations may run in bulk from now on (see bulk_allowed):
  // a run longer than that goes in bulk up to the group in which the tick falls due, that group
  // one operation at a time, so that the interrupt comes where it would, then on in bulk.
  std::size_t bulk_groups(std::size_t per_group) const {
    if (trace_.enabled() || clock_.tick_storm()) return 0;
    const std::uint64_t steps = clock_.ns_to_next_tick() / VirtualClock::kStepNs;
    return steps == 0 ? 0 : static_cast<std::size_t>((steps - 1) / per_group);
  }
  // One piece of a register run in bulk, all of it before the next tick; false, having done
  // nothing, when the ports and the stores do not all reach one device that takes runs.
  bool bulk_register_run(std::uint16_t index_port, std::uint8_t index,
                         std::span<const std::uint8_t> values, std::uint16_t segment,
                         std::span<const std::uint16_t> offsets, std::uint8_t byte);
  bool bulk_column_run(std::uint16_t index_port, std::uint8_t index, std::uint16_t segment,
                       std::span<const RegisterColumn> columns, std::size_t lines,
                       std::uint16_t stride, std::uint8_t byte);
  // The virtual time of `operations` steps, all before the next tick (see bulk_allowed).
  void advance_steps(std::size_t operations) {
    clock_.advance_ns(static_cast<std::uint64_t>(operations) * VirtualClock::kStepNs);
  }
  void record_interrupt(TraceEvent::Kind kind, std::uint8_t vector, FarPtr routine,
                        const platform::Regs& in, const platform::Regs& out);

  AddressSpace memory_;
  PortBus ports_;
  Trace trace_;
  VirtualClock clock_;
  std::unordered_map<std::uint32_t, BoundRoutine> routines_;
  std::uint16_t next_firmware_offset_ = 0xE000;
  std::uint16_t next_bound_offset_ = 0x0000;
  bool interrupts_enabled_ = true;
  int hardware_depth_ = 0;
  int depth_ = 0;
  std::uint32_t pending_irqs_ = 0;  // one bit per IRQ vector 08h..0Fh, held while masked
};

}  // namespace pcscreen::pc
