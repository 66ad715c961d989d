// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// --graphics text|blocks|sixel|kitty|auto: how a live terminal shows the graphics mode.
void add_graphics_option(CLI::App& command, std::string& view);

}  // namespace pcscreen::frontend
