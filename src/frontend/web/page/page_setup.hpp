// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "pc/core/machine_config.hpp"

namespace pcscreen::frontend::web {

// What the page runs, as its controls and URL parameters choose it.
struct PageSetup {
  std::string app = "demo";  // demo, testcard, keys, edit
  std::string adapter = "vga";
  int rows = 25;
  std::string options;  // the driver's start-up option letters
  std::string file;     // the editor's file, in the page's own file system
};

// An error in the set-up, with the message the page shows.
class PageSetupError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The PC of a set-up: the adapter's profile with its rows, and a three-button mouse for the
// live applications. Throws PageSetupError for an adapter or rows it cannot show.
pc::MachineConfig page_machine(const PageSetup& setup);

}  // namespace pcscreen::frontend::web
