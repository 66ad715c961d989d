// SPDX-License-Identifier: MIT
#include "host/block_arena.hpp"

#include <string>

#include "host/far_text.hpp"
#include "host/host_memory.hpp"

namespace pcscreen::host {

namespace {
// Hands out fenced blocks from a range of segments and checks the fences when they come back. The
// bookkeeping sits outside emulated memory in blocks_, keyed by the segment of the leading guard.
// allocate writes the fill patterns, release has damaged_guard compare them before it forgets a
// block, and freed_ only sharpens the wording of a refused release.
constexpr std::uint32_t kParagraph = 16;
}

BlockArena::BlockArena(pc::AddressSpace& memory, HostErrorLog& errors, std::uint16_t first_segment,
                       std::uint16_t end_segment)
    : memory_(memory), errors_(errors), first_segment_(first_segment), end_segment_(end_segment) {}

// One guard paragraph, the size rounded up, one more guard: 20 bytes take 1 + 2 + 1 = 4, and 0
// bytes still take 2.
std::uint32_t BlockArena::paragraphs_for(std::uint16_t size) {
  return 1 + (static_cast<std::uint32_t>(size) + kParagraph - 1) / kParagraph + 1;
}

FarPtr BlockArena::allocate(std::uint16_t size) {
  const std::uint32_t needed = paragraphs_for(size);
  std::uint32_t candidate = first_segment_;
  for (const auto& [segment, block] : blocks_) {
    // blocks_ is ordered by segment, so candidate is the end of the previous block and the
    // difference is the gap before this one.
    if (segment - candidate >= needed) break;
    candidate = segment + block.paragraphs;
  }
  if (candidate + needed > end_segment_) return {};

  blocks_[candidate] = Block{needed, size};
  const std::uint32_t base = candidate * kParagraph;
  const std::uint32_t data = base + kParagraph;
  const std::uint32_t end = base + needed * kParagraph;
  fill_memory(memory_, base, kParagraph, kGuardBefore);
  fill_memory(memory_, data, size, kFreshFill);
  // The slack of the last data paragraph is guarded too, so this fence is 16 to 31 bytes long, 28
  // for a 20-byte block.
  fill_memory(memory_, data + size, end - (data + size), kGuardAfter);

  const FarPtr block{0, static_cast<std::uint16_t>(candidate + 1)};
  // The address is live again, so it must no longer count as already freed.
  freed_.erase(block.packed());
  return block;
}

std::string BlockArena::damaged_guard(std::uint16_t header_segment, const Block& block) {
  const std::uint32_t base = static_cast<std::uint32_t>(header_segment) * kParagraph;
  if (const auto at = first_byte_not(memory_, base, kParagraph, kGuardBefore)) {
    return "guard bytes before the block overwritten (" + std::to_string(kParagraph - *at) +
           " bytes before its start)";
  }
  const std::uint32_t after = base + kParagraph + block.size;
  const std::uint32_t end = base + block.paragraphs * kParagraph;
  if (const auto at = first_byte_not(memory_, after, end - after, kGuardAfter)) {
    return "guard bytes after the block overwritten (byte " + std::to_string(block.size + *at) +
           " of a " + std::to_string(block.size) + "-byte block)";
  }
  return {};
}

void BlockArena::release(FarPtr block) {
  const std::string what = "free(" + far_text(block) + "): ";
  if (block.is_null()) {
    errors_.report(what + "null pointer, not a block from alloc");
    return;
  }
  // allocate returns offset 0 only, so a pointer into a block is refused. The key is one segment
  // lower, at the guard.
  const auto it = block.offset == 0 ? blocks_.find(block.segment - 1u) : blocks_.end();
  if (it == blocks_.end()) {
    errors_.report(what + (freed_.contains(block.packed()) ? "block already freed"
                                                           : "not a block from alloc"));
    return;
  }
  if (const std::string damage = damaged_guard(static_cast<std::uint16_t>(it->first), it->second);
      !damage.empty()) {
    errors_.report(what + damage + "; the block is kept");
    return;
  }
  const std::uint32_t base = it->first * kParagraph;
  fill_memory(memory_, base, it->second.paragraphs * kParagraph, kFreedFill);
  blocks_.erase(it);
  freed_.insert(block.packed());
}

std::optional<std::uint16_t> BlockArena::size_of(FarPtr block) const {
  if (block.offset != 0 || block.segment == 0) return std::nullopt;
  const auto it = blocks_.find(block.segment - 1u);
  if (it == blocks_.end()) return std::nullopt;
  return it->second.size;
}

// Guards count as used, and the total spans all gaps, so an allocation can fail though this number
// covers it.
std::uint32_t BlockArena::free_paragraphs() const {
  std::uint32_t used = 0;
  for (const auto& [segment, block] : blocks_)
    used += block.paragraphs;
  return end_segment_ - first_segment_ - used;
}

}  // namespace pcscreen::host
