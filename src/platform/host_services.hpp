// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::platform {

// Byte offsets of the host's service table. Other bytes of the table are the host's and are
// never touched.
struct HostServicesLayout {
  static constexpr std::uint16_t kAlloc = 0x00;
  static constexpr std::uint16_t kFree = 0x04;
  static constexpr std::uint16_t kBreakFlag = 0x10;
  static constexpr std::uint16_t kChunkBytes = 0x28;
  static constexpr std::uint16_t kHandleAlloc = 0x2A;
  static constexpr std::uint16_t kHandleFree = 0x2E;
  static constexpr std::uint16_t kHandleLock = 0x32;
  static constexpr std::uint16_t kHandleUnlock = 0x36;
  static constexpr std::uint16_t kSize = 0x3A;
};

// Calls into the host through its `HostServices` table, read afresh at every call.
class HostServices {
 public:
  static constexpr std::uint16_t kNoHandle = 0xFFFF;

  HostServices(Door& door, FarPtr table) : door_(door), table_(table) {}

  FarPtr table() const { return table_; }
  FarPtr alloc(std::uint16_t size);
  void free(FarPtr block);
  FarPtr break_flag();
  std::uint16_t chunk_bytes();
  std::uint16_t handle_alloc();
  void handle_free(std::uint16_t handle);
  FarPtr handle_lock(std::uint16_t handle);
  void handle_unlock(FarPtr block, bool dirty);

 private:
  FarPtr entry(std::uint16_t offset);
  Door& door_;
  FarPtr table_;
};

}  // namespace pcscreen::platform
