// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::frontend {

// What the picture of the screen includes.
struct RenderOptions {
  bool cursor = true;  // the hardware text cursor (graphics modes have none)
};

}  // namespace pcscreen::frontend
