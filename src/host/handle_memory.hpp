// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "host/host_errors.hpp"
#include "pc/core/address_space.hpp"
#include "pcscreen/far_ptr.hpp"

namespace pcscreen::host {

// Handle memory as swapped or expanded memory behaves: each handle owns a block of
// `chunk_bytes` kept outside conventional memory, seen only while locked, through a page
// frame. Unlock copies the frame back only when the driver says it wrote (dirty 1), so writes
// declared clean are lost, and the frame is scrambled afterwards so that use after unlock
// shows. At most one handle is locked at a time.
class HandleMemory {
  friend class SessionSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint16_t kNoHandle = 0xFFFF;
  static constexpr std::uint16_t kFirstHandle = 1;
  static constexpr std::uint8_t kFreshFill = 0xCB;     // a new handle's block is not zeros
  static constexpr std::uint8_t kUnmappedFill = 0xEE;  // the frame while nothing is locked

  HandleMemory(pc::AddressSpace& memory, HostErrorLog& errors, std::uint16_t chunk_bytes,
               std::uint16_t handle_count, FarPtr page_frame);

  std::uint16_t allocate();  // kNoHandle when every handle is taken
  void release(std::uint16_t handle);
  FarPtr lock(std::uint16_t handle);  // null after an error
  void unlock(FarPtr block, std::uint16_t dirty);

  std::uint16_t chunk_bytes() const { return chunk_bytes_; }
  FarPtr page_frame() const { return frame_; }
  std::size_t live_handles() const;
  bool is_live(std::uint16_t handle) const;
  std::optional<std::uint16_t> locked_handle() const { return locked_; }
  // The contents of a live handle's block as last unlocked (empty for an unknown handle).
  std::span<const std::uint8_t> contents(std::uint16_t handle) const;
  std::span<std::uint8_t> contents(std::uint16_t handle);

 private:
  struct Slot {
    bool live = false;
    std::vector<std::uint8_t> bytes;
  };
  Slot* find_live(std::uint16_t handle);
  const Slot* find_live(std::uint16_t handle) const;

  pc::AddressSpace& memory_;
  HostErrorLog& errors_;
  std::uint16_t chunk_bytes_;
  FarPtr frame_;
  std::vector<Slot> slots_;
  std::optional<std::uint16_t> locked_;
};

}  // namespace pcscreen::host
