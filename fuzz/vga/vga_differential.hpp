// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pcscreen::fuzz {

// Runs streams of VGA register and memory operations on the emulated VGA (through the port bus
// and the A000h window, as a program reaches it) and on VgaReferenceModel, and reports every
// difference: each read's value, the registers, the latches and every plane byte touched.
//
// An input is a sequence of operations: graphics controller and sequencer writes (index, value),
// register reads, misc output writes, processor reads and writes and bursts of writes at A000h.
class VgaDifferential {
 public:
  VgaDifferential();
  ~VgaDifferential();
  VgaDifferential(const VgaDifferential&) = delete;
  VgaDifferential& operator=(const VgaDifferential&) = delete;

  // The differences found (empty when the two agree).
  std::vector<std::string> run(std::span<const std::uint8_t> input);

 private:
  struct Machines;
  std::unique_ptr<Machines> machines_;
};

int vga_one_input(VgaDifferential& differential, const std::uint8_t* data, std::size_t size);

}  // namespace pcscreen::fuzz
