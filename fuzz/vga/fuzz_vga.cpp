// SPDX-License-Identifier: MIT
// libFuzzer target: the emulated VGA against a reference model of its write and read modes.
#include <cstddef>
#include <cstdint>

#include "vga/vga_differential.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer calls this for every input of one process; the machine in mode 12h is kept.
  static pcscreen::fuzz::VgaDifferential differential;
  return pcscreen::fuzz::vga_one_input(differential, data, size);
}
