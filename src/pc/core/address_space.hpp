// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/door.hpp"

namespace pcscreen::pc {

class PortDevice;

// A run of stores into a window, each after a new value of one register of an index/data
// port pair: for each i, out(index_port, index), out(index_port + 1, values[i]),
// write(base + offsets[i], byte).
struct RegisterRun {
  std::uint16_t index_port = 0;
  std::uint8_t index = 0;
  const std::uint8_t* values = nullptr;
  std::uint32_t base = 0;  // linear address of offset 0
  const std::uint16_t* offsets = nullptr;
  std::size_t count = 0;
  std::uint8_t byte = 0;
};

// The same kind of run laid out in columns: for each column and each j, out(index_port,
// index), out(index_port + 1, values[j]), write(base + (offset + j * stride) mod 64 KiB, byte).
struct ColumnRun {
  std::uint16_t index_port = 0;
  std::uint8_t index = 0;
  std::uint32_t base = 0;  // linear address of offset 0
  std::span<const platform::Door::RegisterColumn> columns;
  std::uint16_t stride = 0;
  std::uint8_t byte = 0;
};

// Device memory behind a window of the address space (for example the VGA planes at A000h).
class MemoryWindow {
 public:
  virtual ~MemoryWindow() = default;
  virtual std::uint8_t read(std::uint32_t linear) = 0;
  virtual void write(std::uint32_t linear, std::uint8_t value) = 0;
  // Carries out a register run whose ports `ports` answers and whose stores all land in this
  // window, exactly as the port and memory operations one by one would; false, having done
  // nothing, when the device does not take runs from those ports.
  virtual bool write_under_register(const PortDevice* ports, const RegisterRun& run) {
    static_cast<void>(ports);
    static_cast<void>(run);
    return false;
  }
  virtual bool write_columns_under_register(const PortDevice* ports, const ColumnRun& run) {
    static_cast<void>(ports);
    static_cast<void>(run);
    return false;
  }
};

// The 1 MiB real-mode address space. Every access is masked to 20 bits, so no address a host
// or driver computes can reach outside it.
class AddressSpace {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint32_t kSize = 1u << 20;
  static constexpr std::uint32_t kSlotSize = 16u * 1024u;

  AddressSpace();

  // Inline for plain RAM, where nearly every access of the driver's data goes.
  std::uint8_t read8(std::uint32_t linear) {
    linear &= kSize - 1;
    if (slot_of(linear).kind == SlotKind::kRam) return bytes_[linear];
    return read_device(linear);
  }
  void write8(std::uint32_t linear, std::uint8_t value) {
    linear &= kSize - 1;
    if (slot_of(linear).kind == SlotKind::kRam) {
      bytes_[linear] = value;
      return;
    }
    write_device(linear, value);
  }
  // Little-endian; consecutive bytes wrap at the top of the address space.
  std::uint16_t read16(std::uint32_t linear);
  void write16(std::uint32_t linear, std::uint16_t value);
  std::uint32_t read32(std::uint32_t linear);
  void write32(std::uint32_t linear, std::uint32_t value);

  // Route [base, base + size) to a device; both must be multiples of kSlotSize.
  void map_window(std::uint32_t base, std::uint32_t size, MemoryWindow& device);
  // Make [base, base + size) read-only, as ROM: writes are ignored. Multiples of kSlotSize.
  void map_rom(std::uint32_t base, std::uint32_t size);
  // Load bytes into memory regardless of ROM protection (how ROM contents are put in place).
  void load(std::uint32_t linear, std::span<const std::uint8_t> bytes);

  // A direct view of plain RAM, or an empty span when the range leaves the address space or
  // touches ROM or device memory. A range inside one slot costs one test.
  std::span<std::uint8_t> ram_span(std::uint32_t linear, std::size_t length) {
    if (linear < kSize && length != 0 && length <= kSlotSize &&
        linear / kSlotSize == (linear + length - 1) / kSlotSize) {
      if (slots_[linear / kSlotSize].kind != SlotKind::kRam) return {};
      return {bytes_.data() + linear, length};
    }
    return ram_span_across_slots(linear, length);
  }
  // The window device behind every byte of [first, last], or null.
  MemoryWindow* window_over(std::uint32_t first, std::uint32_t last) const;
  // A read-only view of RAM or ROM (not device memory), or empty.
  std::span<const std::uint8_t> const_span(std::uint32_t linear, std::size_t length) const;

 private:
  enum class SlotKind : std::uint8_t { kRam, kRom, kWindow };
  struct Slot {
    SlotKind kind = SlotKind::kRam;
    MemoryWindow* device = nullptr;
  };
  static constexpr std::size_t kSlots = kSize / kSlotSize;

  const Slot& slot_of(std::uint32_t linear) const { return slots_[linear / kSlotSize]; }
  // ROM and device windows, for read8 and write8.
  std::uint8_t read_device(std::uint32_t linear);
  void write_device(std::uint32_t linear, std::uint8_t value);
  bool all_slots(std::uint32_t linear, std::size_t length, bool allow_rom) const;
  std::span<std::uint8_t> ram_span_across_slots(std::uint32_t linear, std::size_t length);

  std::vector<std::uint8_t> bytes_;
  std::array<Slot, kSlots> slots_{};
};

}  // namespace pcscreen::pc
