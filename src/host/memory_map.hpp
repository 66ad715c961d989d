// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace pcscreen::host {

// Where the reference host keeps its things in the emulated PC's memory.
struct HostMemoryMap {
  // The loaded driver's data segment, below the host program as DOS would place a module.
  static constexpr std::uint16_t kDriverSegment = 0x0800;

  // The host program's own segment: the service table, the break word, per-call scratch for
  // arguments and results, then the host program's longer-lived data.
  static constexpr std::uint16_t kProgramSegment = 0x1000;
  static constexpr std::uint16_t kServicesOffset = 0x0000;
  static constexpr std::uint16_t kServicesReservedBytes = 0x40;  // table and the host's own bytes
  static constexpr std::uint16_t kBreakWordOffset = 0x0040;
  static constexpr std::uint16_t kScratchBegin = 0x0100;
  static constexpr std::uint32_t kScratchEnd = 0x4000;
  static constexpr std::uint16_t kProgramDataBegin = 0x4000;
  static constexpr std::uint32_t kProgramDataEnd = 0x10000;

  // The arena behind alloc/free: conventional memory from 2000:0000 up to 9000:0000.
  static constexpr std::uint16_t kArenaFirstSegment = 0x2000;
  static constexpr std::uint16_t kArenaEndSegment = 0x9000;

  // The 64 KiB page frame through which a locked handle is seen.
  static constexpr std::uint16_t kPageFrameSegment = 0xD000;
  static constexpr std::uint32_t kPageFrameBytes = 0x10000;
};

}  // namespace pcscreen::host
