// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace pcscreen::frontend {

// --graphics text|blocks|sixel|kitty|auto: how a live terminal shows the graphics mode;
// --blocks halves|quadrants|sextants: the symbols its picture cells are drawn with.
void add_graphics_option(CLI::App& command, std::string& view, std::string& symbols);

}  // namespace pcscreen::frontend
