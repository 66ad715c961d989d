// SPDX-License-Identifier: MIT
#include "host/handle_memory.hpp"

#include <cstdio>
#include <string>

#include "host/far_text.hpp"
#include "host/host_memory.hpp"

namespace pcscreen::host {

namespace {

// Keeps each handle's block in a host-side vector and shows one at a time through the page frame
// in emulated memory. lock copies the block into the frame, unlock may copy it back, and locked_
// ties the two together by recording whose bytes the frame holds. Handles are checked through
// find_live before a slot is used, and a refused call is reported to the error log and leaves
// slots and frame as they were.
std::string handle_text(std::uint16_t handle) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", handle);
  return buf;
}

}  // namespace

HandleMemory::HandleMemory(pc::AddressSpace& memory, HostErrorLog& errors,
                           std::uint16_t chunk_bytes, std::uint16_t handle_count, FarPtr page_frame)
    : memory_(memory),
      errors_(errors),
      chunk_bytes_(chunk_bytes),
      frame_(page_frame),
      slots_(handle_count) {
  fill_memory(memory_, frame_.linear(), chunk_bytes_, kUnmappedFill);
}

HandleMemory::Slot* HandleMemory::find_live(std::uint16_t handle) {
  // Handle 1 is slot 0 and handle 32 is slot 31. Handle 0 wraps to a huge index, so the range
  // tests must come before the slot is read.
  const std::size_t index = static_cast<std::size_t>(handle) - kFirstHandle;
  if (handle < kFirstHandle || index >= slots_.size() || !slots_[index].live) return nullptr;
  return &slots_[index];
}

const HandleMemory::Slot* HandleMemory::find_live(std::uint16_t handle) const {
  return const_cast<HandleMemory*>(this)->find_live(handle);
}

std::uint16_t HandleMemory::allocate() {
  // The lowest free slot wins, so a released number can be handed out again by the very next call.
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    if (slots_[i].live) continue;
    slots_[i].live = true;
    slots_[i].bytes.assign(chunk_bytes_, kFreshFill);
    return static_cast<std::uint16_t>(i + kFirstHandle);
  }
  return kNoHandle;
}

void HandleMemory::release(std::uint16_t handle) {
  const std::string what = "handle_free(" + handle_text(handle) + "): ";
  Slot* slot = find_live(handle);
  if (slot == nullptr) {
    errors_.report(what + "not a live handle");
    return;
  }
  // A locked handle has to stay live, because unlock looks its slot up again to store the frame.
  if (locked_ == handle) {
    errors_.report(what + "the handle is locked");
    return;
  }
  slot->live = false;
  slot->bytes.clear();
}

FarPtr HandleMemory::lock(std::uint16_t handle) {
  const std::string what = "handle_lock(" + handle_text(handle) + "): ";
  Slot* slot = find_live(handle);
  if (slot == nullptr) {
    errors_.report(what + "not a live handle");
    return {};
  }
  // There is no lock count: locking the same handle twice is refused just like locking a second
  // one.
  if (locked_) {
    errors_.report(what + "handle " + handle_text(*locked_) + " is still locked");
    return {};
  }
  copy_into_memory(memory_, frame_.linear(), slot->bytes);
  locked_ = handle;
  return frame_;
}

void HandleMemory::unlock(FarPtr block, std::uint16_t dirty) {
  const std::string what =
      "handle_unlock(" + far_text(block) + ", " + std::to_string(dirty) + "): ";
  if (!locked_) {
    errors_.report(what + "no handle is locked");
    return;
  }
  if (block != frame_) {
    errors_.report(what + "not the pointer the lock returned (" + far_text(frame_) + ")");
    return;
  }
  // A value such as 2 is reported and then handled like 0, so the block keeps its old bytes. If
  // the log throws, the handle stays locked.
  if (dirty > 1) errors_.report(what + "the dirty flag is neither 0 nor 1");
  if (dirty == 1) {
    if (Slot* slot = find_live(*locked_)) copy_from_memory(memory_, frame_.linear(), slot->bytes);
  }
  // Must follow the copy back, or the fill bytes would be stored as the block's contents.
  fill_memory(memory_, frame_.linear(), chunk_bytes_, kUnmappedFill);
  locked_.reset();
}

std::size_t HandleMemory::live_handles() const {
  std::size_t live = 0;
  for (const Slot& slot : slots_)
    live += slot.live ? 1 : 0;
  return live;
}

bool HandleMemory::is_live(std::uint16_t handle) const {
  return find_live(handle) != nullptr;
}

std::span<const std::uint8_t> HandleMemory::contents(std::uint16_t handle) const {
  const Slot* slot = find_live(handle);
  return slot != nullptr ? std::span<const std::uint8_t>(slot->bytes)
                         : std::span<const std::uint8_t>();
}

// The span points into the slot's own vector, so it must not be used after the handle is released.
std::span<std::uint8_t> HandleMemory::contents(std::uint16_t handle) {
  Slot* slot = find_live(handle);
  return slot != nullptr ? std::span<std::uint8_t>(slot->bytes) : std::span<std::uint8_t>();
}

}  // namespace pcscreen::host
