// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/core/adapter_traits.hpp"

namespace pcscreen::frontend {

// The start-up option letters that the driver will pass over on this adapter, each as a note
// for the user ("--options G: the mda has no 640 x 480 graphics mode; ..."): G asks for mode
// 12h, which only a VGA has, and F for retrace-only writes, which only a CGA needs. The run
// goes on without them, so these are notes, not usage errors.
std::vector<std::string> options_not_applying(pc::Adapter adapter, std::string_view adapter_name,
                                              std::string_view letters);

// The note that --scale and --aspect, which shape the window's picture, change nothing in a run
// without --window; empty when they apply or were not given. The library's ready-made main
// says the same.
std::optional<std::string> window_options_not_applying(bool window, int scale, bool aspect);

}  // namespace pcscreen::frontend
