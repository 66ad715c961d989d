// SPDX-License-Identifier: MIT
#include "platform/host_services.hpp"

#include <array>

namespace pcscreen::platform {

// Reaches the host through far pointers held in its service table: entry() reads a pointer's
// offset and then its segment, and the wrappers pass their arguments to that address as words and
// unpack DX:AX where they need a result. break_flag() and chunk_bytes() only read the table and
// call nothing.
FarPtr HostServices::entry(std::uint16_t offset) {
  const std::uint16_t off = door_.read16(table_.plus(offset));
  const std::uint16_t seg = door_.read16(table_.plus(offset + 2u));
  return {off, seg};
}

FarPtr HostServices::alloc(std::uint16_t size) {
  const std::array<std::uint16_t, 1> args{size};
  return FarPtr::from_packed(door_.far_call(entry(HostServicesLayout::kAlloc), args));
}

void HostServices::free(FarPtr block) {
  const std::array<std::uint16_t, 2> args{block.offset, block.segment};
  door_.far_call(entry(HostServicesLayout::kFree), args);
}

FarPtr HostServices::break_flag() {
  // The slot holds the address of the flag itself, so the caller gets a pointer to read through.
  return entry(HostServicesLayout::kBreakFlag);
}

std::uint16_t HostServices::chunk_bytes() {
  // A plain word, not a far pointer: the next slot starts two bytes on, at 2Ah.
  return door_.read16(table_.plus(HostServicesLayout::kChunkBytes));
}

std::uint16_t HostServices::handle_alloc() {
  // The handle is AX alone, so the DX half is masked off.
  return static_cast<std::uint16_t>(door_.far_call(entry(HostServicesLayout::kHandleAlloc), {}) &
                                    0xFFFF);
}

void HostServices::handle_free(std::uint16_t handle) {
  const std::array<std::uint16_t, 1> args{handle};
  door_.far_call(entry(HostServicesLayout::kHandleFree), args);
}

FarPtr HostServices::handle_lock(std::uint16_t handle) {
  const std::array<std::uint16_t, 1> args{handle};
  return FarPtr::from_packed(door_.far_call(entry(HostServicesLayout::kHandleLock), args));
}

void HostServices::handle_unlock(FarPtr block, bool dirty) {
  const std::array<std::uint16_t, 3> args{block.offset, block.segment,
                                          static_cast<std::uint16_t>(dirty ? 1 : 0)};
  door_.far_call(entry(HostServicesLayout::kHandleUnlock), args);
}

}  // namespace pcscreen::platform
