// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "pcscreen/far_ptr.hpp"
#include "platform/regs.hpp"

namespace pcscreen::platform {

// An interrupt routine: receives the registers of the interrupted code and may change them.
using InterruptRoutine = std::function<void(Regs&)>;

// The driver's one door to the PC. Everything the driver does to firmware, ports and memory
// passes through here; the emulated PC implements it, and so could real hardware.
class Door {
 public:
  virtual ~Door() = default;

  // Software interrupt: the routine that the vector table names for `vector` runs.
  virtual void interrupt(std::uint8_t vector, Regs& regs) = 0;
  // Enter an interrupt routine by its far address, as a far jump chaining to a saved vector does.
  virtual void chain_interrupt(FarPtr routine, Regs& regs) = 0;

  virtual std::uint8_t in(std::uint16_t port) = 0;
  virtual void out(std::uint16_t port, std::uint8_t value) = 0;

  // One register of an index/data port pair behind `index_port`.
  struct PortPair {
    std::uint8_t index;
    std::uint8_t value;
  };
  // A run of register writes: out(index_port, index) then out(index_port + 1, value) for each
  // pair in turn. Exactly those operations, in the same time and trace; a PC may carry the run
  // out in bulk.
  virtual void out_pairs(std::uint16_t index_port, std::span<const PortPair> pairs) {
    for (const PortPair& pair : pairs) {
      out(index_port, pair.index);
      out(static_cast<std::uint16_t>(index_port + 1), pair.value);
    }
  }
  // A run of bytes stored each under a new value of one register (the VGA's bit mask before
  // each glyph line): for each i, out(index_port, index), out(index_port + 1, values[i]),
  // write8({offsets[i], segment}, byte). Exactly those operations, in the same time and trace;
  // a PC may carry the run out in bulk. Runs as long as the shorter of the two spans.
  virtual void write_bytes_under_register(std::uint16_t index_port, std::uint8_t index,
                                          std::span<const std::uint8_t> values,
                                          std::uint16_t segment,
                                          std::span<const std::uint16_t> offsets,
                                          std::uint8_t byte) {
    const std::size_t count = values.size() < offsets.size() ? values.size() : offsets.size();
    for (std::size_t i = 0; i < count; ++i) {
      out(index_port, index);
      out(static_cast<std::uint16_t>(index_port + 1), values[i]);
      write8(FarPtr{offsets[i], segment}, byte);
    }
  }

  // A column of a register run: values[j] is stored under the register at offset + j * stride.
  struct RegisterColumn {
    std::span<const std::uint8_t> values;
    std::uint16_t offset;
  };
  // The same run laid out as columns of lines (the glyph lines of a run of cells): for each
  // column in turn and each j, out(index_port, index), out(index_port + 1, values[j]),
  // write8({offset + j * stride, segment}, byte), the offset wrapping inside the segment.
  // Exactly those operations, in the same time and trace; a PC may carry the run out in bulk.
  virtual void write_columns_under_register(std::uint16_t index_port, std::uint8_t index,
                                            std::uint16_t segment,
                                            std::span<const RegisterColumn> columns,
                                            std::uint16_t stride, std::uint8_t byte) {
    for (const RegisterColumn& column : columns) {
      std::uint16_t offset = column.offset;
      for (const std::uint8_t value : column.values) {
        out(index_port, index);
        out(static_cast<std::uint16_t>(index_port + 1), value);
        write8(FarPtr{offset, segment}, byte);
        offset = static_cast<std::uint16_t>(offset + stride);
      }
    }
  }

  // Real-mode memory. Multi-byte values are little-endian; offsets wrap inside their segment.
  virtual std::uint8_t read8(FarPtr at) = 0;
  virtual std::uint16_t read16(FarPtr at) = 0;
  virtual void write8(FarPtr at, std::uint8_t value) = 0;
  virtual void write16(FarPtr at, std::uint16_t value) = 0;
  virtual void read_bytes(FarPtr at, std::span<std::uint8_t> out) = 0;
  virtual void write_bytes(FarPtr at, std::span<const std::uint8_t> bytes) = 0;
  // A direct view of `length` bytes of plain RAM for bulk work, or an empty span when the range
  // leaves its segment, the address space, or touches device memory (callers then fall back to
  // the byte operations above).
  virtual std::span<std::uint8_t> ram_span(FarPtr at, std::size_t length) = 0;

  // Far call to a host routine with word arguments (far pointers as offset, then segment);
  // the result is DX:AX.
  virtual std::uint32_t far_call(FarPtr routine, std::span<const std::uint16_t> args) = 0;

  // Give one of the driver's own routines (an interrupt handler) a far code address.
  virtual FarPtr bind_interrupt_routine(std::string_view name, InterruptRoutine routine) = 0;

  virtual void disable_interrupts() = 0;  // cli
  virtual void enable_interrupts() = 0;   // sti
};

}  // namespace pcscreen::platform
