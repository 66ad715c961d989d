// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "host/block_arena.hpp"
#include "host/handle_memory.hpp"
#include "host/host_config.hpp"
#include "host/host_errors.hpp"
#include "host/memory_map.hpp"
#include "host/program_memory.hpp"
#include "pc/core/machine_core.hpp"
#include "pcscreen/far_ptr.hpp"

namespace pcscreen::host {

// How often each routine of the service table was called.
struct HostCallCounts {
  unsigned alloc = 0;
  unsigned free = 0;
  unsigned handle_alloc = 0;
  unsigned handle_free = 0;
  unsigned handle_lock = 0;
  unsigned handle_unlock = 0;
};

// The reference host program: it publishes the HostServices table in emulated memory, with
// routines bound as far code, and checks every use the driver makes of them. Works over any
// machine built on MachineCore. The host must outlive every call made through its table.
class ReferenceHost {
  friend class SessionSnapshot;  // saves and restores the state below
 public:
  // The bytes of the table's reserved area that are not entries carry this value; the driver
  // never touches them.
  static constexpr std::uint8_t kTableFill = 0x5A;

  explicit ReferenceHost(pc::MachineCore& core, HostConfig config = {});
  ReferenceHost(const ReferenceHost&) = delete;
  ReferenceHost& operator=(const ReferenceHost&) = delete;

  const HostConfig& config() const { return config_; }
  // The far address of the HostServices table, as passed to FN_INIT.
  FarPtr services() const {
    return {HostMemoryMap::kServicesOffset, HostMemoryMap::kProgramSegment};
  }

  // The break word the driver sets to 1 on Ctrl-Break or Ctrl-C.
  FarPtr break_word() const {
    return {HostMemoryMap::kBreakWordOffset, HostMemoryMap::kProgramSegment};
  }
  std::uint16_t break_flag() const;
  void set_break_flag(std::uint16_t value);

  // The host program's longer-lived data (option strings, window records): bump-allocated in
  // its own segment, apart from the driver's arena.
  FarPtr program_alloc(std::uint32_t size) { return program_data_.allocate(size); }
  void program_reset() { program_data_.reset(); }
  std::uint32_t program_room() const { return program_data_.capacity() - program_data_.used(); }
  // Short-lived room for one call's arguments and results, reset by the caller per call.
  ProgramMemory& call_scratch() { return call_scratch_; }

  // --- failure injection ---
  // The nth alloc from now (1 for the next) returns null.
  void fail_alloc_call(unsigned nth);
  // handle_alloc returns FFFFh from its nth call from now on (1 for the next).
  void fail_handle_alloc_from(unsigned nth);
  // The next handle_lock returns null and locks nothing.
  void fail_next_handle_lock() { fail_next_lock_ = true; }
  void clear_failures();

  // --- what happened ---
  const HostCallCounts& calls() const { return calls_; }
  std::size_t live_blocks() const { return arena_.live_blocks(); }
  std::size_t live_handles() const { return handles_.live_handles(); }
  std::optional<std::uint16_t> locked_handle() const { return handles_.locked_handle(); }
  // The dirty word of the last handle_unlock call, whatever became of it.
  std::optional<std::uint16_t> last_dirty() const { return last_dirty_; }
  const std::vector<std::string>& errors() const { return errors_.messages(); }
  void clear_errors() { errors_.clear(); }
  // A misuse that the program, not the driver, made of what the host keeps (a window opened
  // with no measure before it): recorded with the others, and thrown the same way.
  void report_misuse(std::string message) { errors_.report(std::move(message)); }

  BlockArena& arena() { return arena_; }
  HandleMemory& handles() { return handles_; }

 private:
  void publish_table();
  std::uint32_t on_alloc(std::span<const std::uint16_t> args);
  std::uint32_t on_free(std::span<const std::uint16_t> args);
  std::uint32_t on_handle_alloc(std::span<const std::uint16_t> args);
  std::uint32_t on_handle_free(std::span<const std::uint16_t> args);
  std::uint32_t on_handle_lock(std::uint16_t handle);
  std::uint32_t on_handle_unlock(std::span<const std::uint16_t> args);
  // Reports a call with the wrong number of argument words; missing words then read as 0.
  bool check_arguments(const char* routine, std::span<const std::uint16_t> args,
                       std::size_t expected);

  pc::MachineCore& core_;
  HostConfig config_;
  HostErrorLog errors_;
  BlockArena arena_;
  HandleMemory handles_;
  ProgramMemory call_scratch_;
  ProgramMemory program_data_;
  HostCallCounts calls_;
  std::optional<std::uint16_t> last_dirty_;
  std::set<unsigned> failing_alloc_calls_;
  std::optional<unsigned> failing_handle_alloc_from_;
  bool fail_next_lock_ = false;
};

}  // namespace pcscreen::host
