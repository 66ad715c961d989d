// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "pc/core/machine_config.hpp"

namespace pcscreen::fuzz {

// The emulated PCs an input may choose: every profile, and a few that change the geometry,
// the mouse and DESQview.
struct MachineChoice {
  const char* name;
  pc::MachineConfig config;
};
const std::vector<MachineChoice>& machine_choices();

// What one input did, and every invariant it broke (empty when it broke none).
struct RunReport {
  std::vector<std::string> violations;
  unsigned calls = 0;
  std::string ended_early;  // why the input stopped before its end (a wait for a key that never
                            // comes, DOS ending the program on Ctrl+C), empty otherwise
};

// Runs fuzzer inputs as sequences of driver calls and PC events on a fresh PC each, and checks
// the invariants of docs/RELIABILITY.md after every call and at the end of the input.
//
// An input is: a machine choice, a flags byte (bit 0 a hostile host, bits 1-2 the state it
// starts from: booted, or started with options "", "G" or "M"; bit 3 the tick storm), then
// operations until the input ends: driver calls with their arguments, timer ticks, keys,
// Ctrl+Break, Ctrl+C, mouse events, failures of the host's services, changes of ScreenInfo.
//
// A strict host keeps its side of the contract (it lends the memory it passes, uses window
// records and region blocks as the driver gave them, and services exist); its arguments may
// still be anything. A hostile host also passes null and wild pointers, records and blocks in
// the wrong state or never handed out, and frames of the wrong length.
class DriverCallRunner {
 public:
  static constexpr unsigned kMaxOperations = 64;

  DriverCallRunner();
  ~DriverCallRunner();
  DriverCallRunner(const DriverCallRunner&) = delete;
  DriverCallRunner& operator=(const DriverCallRunner&) = delete;

  RunReport run(std::span<const std::uint8_t> input);
  // Prints every call (frame, status, door operations) and event to `out` (null: silence).
  void narrate_to(std::FILE* out) { narration_ = out; }

  // The most door operations seen in one call, by function code + 3 (codes -3 to 37).
  const std::array<std::uint64_t, 41>& most_operations() const { return most_operations_; }

 private:
  struct Prepared;
  class Run;
  Prepared& prepared(unsigned choice);

  std::vector<std::unique_ptr<Prepared>> pool_;
  std::array<std::uint64_t, 41> most_operations_{};
  std::FILE* narration_ = nullptr;
};

// The libFuzzer entry's body: runs one input and aborts with a report on a violation.
int driver_calls_one_input(DriverCallRunner& runner, const std::uint8_t* data, std::size_t size);

}  // namespace pcscreen::fuzz
