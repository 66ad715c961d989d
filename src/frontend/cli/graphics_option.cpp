// SPDX-License-Identifier: MIT
#include "frontend/cli/graphics_option.hpp"

#include <CLI/CLI.hpp>

namespace pcscreen::frontend {

// Binds the two options to the caller's strings and lets the parser refuse any name outside the
// lists. default_str() changes only what --help shows, so the caller must start the strings with
// the same values, as LiveOptions does with "auto" and "quadrants"; a new default has to be
// changed in both places.
void add_graphics_option(CLI::App& command, std::string& view, std::string& symbols) {
  command
      .add_option("--graphics", view,
                  "live in a terminal: the graphics mode as its text read back (text), as block "
                  "symbols (blocks), as a sixel or kitty graphics image at the terminal's size "
                  "(sixel, kitty); auto takes kitty, then sixel, where the terminal draws them, "
                  "text otherwise")
      ->type_name("VIEW")
      ->check(CLI::IsMember({"text", "blocks", "sixel", "kitty", "auto"}))
      ->default_str("auto");
  command
      .add_option("--blocks", symbols,
                  "live in a terminal: the block symbols pictures are drawn with, cell by cell: "
                  "halves, quadrants, or sextants (finer, where the terminal's font has them)")
      ->type_name("SET")
      ->check(CLI::IsMember({"halves", "quadrants", "sextants"}))
      ->default_str("quadrants");
}

}  // namespace pcscreen::frontend
