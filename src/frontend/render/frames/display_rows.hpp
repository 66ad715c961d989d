// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "pc/core/machine_config.hpp"

namespace pcscreen::frontend {

// Whether the adapter has an 80-column text mode with this many rows: 25 everywhere, 43 with
// the 8x8 font on the 350-line EGA and on the VGA, 28 (8x14 font) and 50 (8x8) on the VGA.
bool adapter_shows_rows(pc::Adapter adapter, int rows);

// The rows an adapter shows, for messages: "25 rows only", "25 or 43 rows", ...
std::string describe_rows(pc::Adapter adapter);

}  // namespace pcscreen::frontend
