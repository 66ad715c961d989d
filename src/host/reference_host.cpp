// SPDX-License-Identifier: MIT
#include "host/reference_host.hpp"

#include <stdexcept>
#include <string>

#include "host/host_memory.hpp"
#include "platform/host_services.hpp"

namespace pcscreen::host {

namespace {

using Layout = platform::HostServicesLayout;

// Offers the driver a table in emulated memory whose routine entries are far pointers bound to
// lambdas, which lead to the on_ methods here. Each call is counted and its argument words are
// checked, then the work goes to the arena or the handle memory, unless a planned failure answers
// an alloc, handle_alloc or handle_lock first. Argument errors and handle misuse end in the same
// errors_ log. The break word lives in emulated memory alone, so its accessors read and write it
// there.
std::uint16_t word_at(std::span<const std::uint16_t> args, std::size_t index) {
  return index < args.size() ? args[index] : 0;
}

}  // namespace

ReferenceHost::ReferenceHost(pc::MachineCore& core, HostConfig config)
    : core_(core),
      config_(config),
      errors_(config.throw_on_error),
      arena_(core.memory(), errors_, HostMemoryMap::kArenaFirstSegment,
             HostMemoryMap::kArenaEndSegment),
      handles_(core.memory(), errors_, config.chunk_bytes, config.handle_count,
               FarPtr{0, HostMemoryMap::kPageFrameSegment}),
      call_scratch_(HostMemoryMap::kProgramSegment, HostMemoryMap::kScratchBegin,
                    HostMemoryMap::kScratchEnd),
      program_data_(HostMemoryMap::kProgramSegment, HostMemoryMap::kProgramDataBegin,
                    HostMemoryMap::kProgramDataEnd) {
  // The whole 64 KiB is required whatever chunk_bytes is. The handles_ member has already filled
  // its first chunk_bytes by this point, so this test stops construction before the table is
  // published, not before the frame is touched.
  const FarPtr frame{0, HostMemoryMap::kPageFrameSegment};
  if (core.memory().ram_span(frame.linear(), HostMemoryMap::kPageFrameBytes).empty()) {
    throw std::logic_error(
        "the host's handle page frame at D000:0000 needs 64 KiB of plain RAM, but this machine "
        "has ROM or device memory there");
  }
  publish_table();
}

void ReferenceHost::publish_table() {
  pc::AddressSpace& memory = core_.memory();
  const std::uint32_t table = services().linear();
  // The fill has to come first, as it would wipe out the entries written below. It covers offsets
  // 00h to 3Fh and so stops just short of the break word at 40h, which is cleared separately.
  fill_memory(memory, table, HostMemoryMap::kServicesReservedBytes, kTableFill);

  const auto bind = [&](std::uint16_t entry, const char* name, pc::FarRoutine routine) {
    memory.write32(table + entry, core_.bind_far_routine(name, std::move(routine)).packed());
  };
  bind(Layout::kAlloc, "host alloc", [this](auto args) { return on_alloc(args); });
  bind(Layout::kFree, "host free", [this](auto args) { return on_free(args); });
  bind(Layout::kHandleAlloc, "host handle_alloc",
       [this](auto args) { return on_handle_alloc(args); });
  bind(Layout::kHandleFree, "host handle_free", [this](auto args) { return on_handle_free(args); });
  // The argument check sits in the lambda because on_handle_lock takes a bare handle. If the log
  // throws on a wrong count, the call is therefore not counted, unlike in the other routines.
  bind(Layout::kHandleLock, "host handle_lock", [this](auto args) {
    check_arguments("handle_lock", args, 1);
    return on_handle_lock(word_at(args, 0));
  });
  bind(Layout::kHandleUnlock, "host handle_unlock",
       [this](auto args) { return on_handle_unlock(args); });
  memory.write32(table + Layout::kBreakFlag, break_word().packed());
  memory.write16(table + Layout::kChunkBytes, config_.chunk_bytes);
  memory.write16(break_word().linear(), 0);
}

std::uint16_t ReferenceHost::break_flag() const {
  return core_.memory().read16(break_word().linear());
}

void ReferenceHost::set_break_flag(std::uint16_t value) {
  core_.memory().write16(break_word().linear(), value);
}

// The routines here ignore the result: after a report that does not throw, they carry on with
// whatever words they were given.
bool ReferenceHost::check_arguments(const char* routine, std::span<const std::uint16_t> args,
                                    std::size_t expected) {
  if (args.size() == expected) return true;
  errors_.report(std::string(routine) + " called with " + std::to_string(args.size()) +
                 " argument words, expects " + std::to_string(expected));
  return false;
}

// --- the routines of the table ---

std::uint32_t ReferenceHost::on_alloc(std::span<const std::uint16_t> args) {
  ++calls_.alloc;
  check_arguments("alloc", args, 1);
  // The call number was raised above, so it can be matched against the planned ones. erase also
  // removes the match, which makes each planned failure happen once, and the arena is not asked.
  if (failing_alloc_calls_.erase(calls_.alloc) > 0) return 0;
  return arena_.allocate(word_at(args, 0)).packed();
}

std::uint32_t ReferenceHost::on_free(std::span<const std::uint16_t> args) {
  ++calls_.free;
  check_arguments("free", args, 2);
  // The words arrive offset first, then segment, matching the order of FarPtr's fields.
  arena_.release(FarPtr{word_at(args, 0), word_at(args, 1)});
  return 0;
}

std::uint32_t ReferenceHost::on_handle_alloc(std::span<const std::uint16_t> args) {
  ++calls_.handle_alloc;
  check_arguments("handle_alloc", args, 0);
  // Unlike a planned alloc failure this one is not used up: it holds for every later call until
  // clear_failures or a new setting.
  if (failing_handle_alloc_from_ && calls_.handle_alloc >= *failing_handle_alloc_from_) {
    return HandleMemory::kNoHandle;
  }
  return handles_.allocate();
}

std::uint32_t ReferenceHost::on_handle_free(std::span<const std::uint16_t> args) {
  ++calls_.handle_free;
  check_arguments("handle_free", args, 1);
  handles_.release(word_at(args, 0));
  return 0;
}

std::uint32_t ReferenceHost::on_handle_lock(std::uint16_t handle) {
  ++calls_.handle_lock;
  // Consumed before the handle is looked at, so even a bad handle is not reported on this call.
  if (fail_next_lock_) {
    fail_next_lock_ = false;
    return 0;
  }
  return handles_.lock(handle).packed();
}

std::uint32_t ReferenceHost::on_handle_unlock(std::span<const std::uint16_t> args) {
  ++calls_.handle_unlock;
  check_arguments("handle_unlock", args, 3);
  // Stored before the unlock, which may refuse the call or throw.
  last_dirty_ = word_at(args, 2);
  handles_.unlock(FarPtr{word_at(args, 0), word_at(args, 1)}, word_at(args, 2));
  return 0;
}

// --- failure injection ---

void ReferenceHost::fail_alloc_call(unsigned nth) {
  if (nth == 0) throw std::invalid_argument("alloc calls to fail are counted from 1");
  // Turns a relative count into an absolute one: after 5 calls, nth 2 stores 7, so call 6 succeeds
  // and call 7 fails. Several failures can be pending together.
  failing_alloc_calls_.insert(calls_.alloc + nth);
}

void ReferenceHost::fail_handle_alloc_from(unsigned nth) {
  if (nth == 0) throw std::invalid_argument("handle_alloc calls to fail are counted from 1");
  // A second call replaces the earlier starting point instead of adding to it.
  failing_handle_alloc_from_ = calls_.handle_alloc + nth;
}

// Drops planned failures only; the call counts run on, so later plans still count from the current
// call.
void ReferenceHost::clear_failures() {
  failing_alloc_calls_.clear();
  failing_handle_alloc_from_.reset();
  fail_next_lock_ = false;
}

}  // namespace pcscreen::host
