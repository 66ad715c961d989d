#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace pcscreen::pc {

// Device memory behind a window of the address space (for example the VGA planes at A000h).
class MemoryWindow {
 public:
  virtual ~MemoryWindow() = default;
  virtual std::uint8_t read(std::uint32_t linear) = 0;
  virtual void write(std::uint32_t linear, std::uint8_t value) = 0;
};

// The 1 MiB real-mode address space. Every access is masked to 20 bits, so no address a host
// or driver computes can reach outside it.
class AddressSpace {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint32_t kSize = 1u << 20;
  static constexpr std::uint32_t kSlotSize = 16u * 1024u;

  AddressSpace();

  std::uint8_t read8(std::uint32_t linear);
  void write8(std::uint32_t linear, std::uint8_t value);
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
  // touches ROM or device memory.
  std::span<std::uint8_t> ram_span(std::uint32_t linear, std::size_t length);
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
  bool all_slots(std::uint32_t linear, std::size_t length, bool allow_rom) const;

  std::vector<std::uint8_t> bytes_;
  std::array<Slot, kSlots> slots_{};
};

}  // namespace pcscreen::pc
