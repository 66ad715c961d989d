// SPDX-License-Identifier: MIT
#pragma once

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

}  // namespace pcscreen::frontend
