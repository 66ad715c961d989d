// SPDX-License-Identifier: MIT
// libFuzzer target: the editor's file decoding and the key script format.
#include <cstddef>
#include <cstdint>

#include "editor/editor_target.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // libFuzzer calls this for every input of one process; the PC that takes the events is kept.
  static pcscreen::fuzz::EditorTarget target;
  return pcscreen::fuzz::editor_one_input(target, data, size);
}
