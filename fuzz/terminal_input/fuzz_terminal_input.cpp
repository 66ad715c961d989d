// SPDX-License-Identifier: MIT
// libFuzzer target: the terminal input parser, bytes to key and mouse events.
#include <cstddef>
#include <cstdint>

#include "terminal_input/terminal_input_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer calls this for every input of one process; the PC that takes the events is kept.
  static pcscreen::fuzz::TerminalInputTarget target;
  return pcscreen::fuzz::terminal_input_one_input(target, data, size);
}
