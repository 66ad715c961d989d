// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>

#include "host/host_errors.hpp"
#include "pc/core/address_space.hpp"
#include "pcscreen/far_ptr.hpp"

namespace pcscreen::host {

// The memory behind the host's alloc and free: paragraph-aligned blocks taken first-fit from a
// range of conventional memory. Each block is fenced by guard bytes, a paragraph before it and
// from its last byte to the end of a paragraph after it, so that a driver writing outside its
// block is caught when the block is freed. A free is taken only for a live, intact block handed
// out here; anything else is reported and the arena is left as it was.
class BlockArena {
  friend class SessionSnapshot;  // saves and restores the state below
 public:
  static constexpr std::uint8_t kGuardBefore = 0xF1;
  static constexpr std::uint8_t kGuardAfter = 0xF2;
  static constexpr std::uint8_t kFreshFill = 0xCB;  // a new block's contents are not zeros
  static constexpr std::uint8_t kFreedFill = 0xDD;  // so use after free shows

  BlockArena(pc::AddressSpace& memory, HostErrorLog& errors, std::uint16_t first_segment,
             std::uint16_t end_segment);

  // A block of at least `size` bytes at offset 0 of its segment, or null when none fits.
  FarPtr allocate(std::uint16_t size);
  void release(FarPtr block);

  std::size_t live_blocks() const { return blocks_.size(); }
  // The size asked for when `block` was allocated, while it is live.
  std::optional<std::uint16_t> size_of(FarPtr block) const;
  std::uint32_t free_paragraphs() const;

 private:
  struct Block {
    std::uint32_t paragraphs = 0;  // guards included
    std::uint16_t size = 0;
  };
  static std::uint32_t paragraphs_for(std::uint16_t size);
  // The guard check of a live block; an empty string when both guards are intact.
  std::string damaged_guard(std::uint16_t header_segment, const Block& block);

  pc::AddressSpace& memory_;
  HostErrorLog& errors_;
  std::uint32_t first_segment_;
  std::uint32_t end_segment_;
  std::map<std::uint32_t, Block> blocks_;  // by the segment of the guard paragraph before
  std::set<std::uint32_t> freed_;          // packed pointers freed and not handed out since
};

}  // namespace pcscreen::host
