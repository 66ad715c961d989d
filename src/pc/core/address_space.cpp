// SPDX-License-Identifier: MIT
#include "pc/core/address_space.hpp"

#include <stdexcept>

namespace pcscreen::pc {

namespace {
// Keeps the 1 MiB memory as one flat byte array, with a table of 16 KiB slots that decides whether
// RAM, ROM or a device answers an address. The inline byte accessors handle RAM themselves and
// come here for the other slots, while the wider accesses are built from them and so follow the
// same routing. Mapping changes only the table, never the bytes. The span functions check the
// table first, then give direct access to the array.
constexpr std::uint32_t kMask = AddressSpace::kSize - 1;
}

AddressSpace::AddressSpace() : bytes_(kSize, 0) {}

// Expects an address already masked, as read8 passes it. ROM contents come from the same array as
// RAM.
std::uint8_t AddressSpace::read_device(std::uint32_t linear) {
  const Slot& slot = slot_of(linear);
  if (slot.kind == SlotKind::kWindow) return slot.device->read(linear);
  return bytes_[linear];
}

void AddressSpace::write_device(std::uint32_t linear, std::uint8_t value) {
  const Slot& slot = slot_of(linear);
  if (slot.kind == SlotKind::kWindow) slot.device->write(linear, value);
  // ROM ignores the write.
}

// Each byte is masked on its own, so a read at FFFFFh takes its high byte from address 0.
std::uint16_t AddressSpace::read16(std::uint32_t linear) {
  const std::uint16_t low = read8(linear);
  const std::uint16_t high = read8(linear + 1);
  return static_cast<std::uint16_t>(low | (high << 8));
}

void AddressSpace::write16(std::uint32_t linear, std::uint16_t value) {
  // The low byte goes first: a device sees 1234h as 34h, then 12h at the next address.
  write8(linear, static_cast<std::uint8_t>(value & 0xFF));
  write8(linear + 1, static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t AddressSpace::read32(std::uint32_t linear) {
  return read16(linear) | (static_cast<std::uint32_t>(read16(linear + 2)) << 16);
}

void AddressSpace::write32(std::uint32_t linear, std::uint32_t value) {
  write16(linear, static_cast<std::uint16_t>(value & 0xFFFF));
  write16(linear + 2, static_cast<std::uint16_t>(value >> 16));
}

void AddressSpace::map_window(std::uint32_t base, std::uint32_t size, MemoryWindow& device) {
  if (base % kSlotSize != 0 || size % kSlotSize != 0 || base + size > kSize) {
    throw std::invalid_argument("memory window must be slot-aligned and inside 1 MiB");
  }
  // A window at A0000h of 10000h bytes fills slots 40 to 43, replacing whatever was mapped there.
  for (std::uint32_t a = base; a < base + size; a += kSlotSize) {
    slots_[a / kSlotSize] = Slot{SlotKind::kWindow, &device};
  }
}

void AddressSpace::map_rom(std::uint32_t base, std::uint32_t size) {
  if (base % kSlotSize != 0 || size % kSlotSize != 0 || base + size > kSize) {
    throw std::invalid_argument("ROM range must be slot-aligned and inside 1 MiB");
  }
  for (std::uint32_t a = base; a < base + size; a += kSlotSize) {
    slots_[a / kSlotSize] = Slot{SlotKind::kRom, nullptr};
  }
}

// Writes the array directly, past the slot table. Bytes loaded under a device window do not reach
// the device, and a range past the top wraps to address 0.
void AddressSpace::load(std::uint32_t linear, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes_[(linear + i) & kMask] = bytes[i];
  }
}

bool AddressSpace::all_slots(std::uint32_t linear, std::size_t length, bool allow_rom) const {
  // Comparing the length with the space left avoids a sum that could overflow; the first test
  // keeps the subtraction from going below zero.
  if (linear >= kSize || length > kSize - linear) return false;
  // Must come before the loop: at address 0 an empty range would make the last address wrap to a
  // huge value.
  if (length == 0) return true;
  for (std::uint32_t s = linear / kSlotSize; s <= (linear + length - 1) / kSlotSize; ++s) {
    const SlotKind kind = slots_[s].kind;
    if (kind == SlotKind::kWindow) return false;
    if (kind == SlotKind::kRom && !allow_rom) return false;
  }
  return true;
}

// Here `last` is inclusive. A range that touches RAM, ROM or a second device gives null.
MemoryWindow* AddressSpace::window_over(std::uint32_t first, std::uint32_t last) const {
  if (first > last || last >= kSize) return nullptr;
  MemoryWindow* device = slots_[first / kSlotSize].device;
  for (std::uint32_t s = first / kSlotSize; s <= last / kSlotSize; ++s) {
    if (slots_[s].kind != SlotKind::kWindow || slots_[s].device != device) return nullptr;
  }
  return device;
}

std::span<std::uint8_t> AddressSpace::ram_span_across_slots(std::uint32_t linear,
                                                            std::size_t length) {
  // For example, 20h bytes at 3FF0h need both slot 0 and slot 1 to be RAM.
  if (!all_slots(linear, length, false)) return {};
  return {bytes_.data() + linear, length};
}

std::span<const std::uint8_t> AddressSpace::const_span(std::uint32_t linear,
                                                       std::size_t length) const {
  if (!all_slots(linear, length, true)) return {};
  return {bytes_.data() + linear, length};
}

}  // namespace pcscreen::pc
