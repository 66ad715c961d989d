// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "live/application.hpp"

namespace pcscreen::apps {

// What the command line gives a built-in application.
struct AppArguments {
  std::string options;             // the driver's start-up option letters (FN_INIT)
  std::vector<std::string> files;  // the files it works on
};

// One built-in host application.
struct AppEntry {
  std::string name;     // as `pcscreen run NAME` spells it
  std::string usage;    // "keys", "edit FILE"
  std::string summary;  // one line for --help
  std::size_t files = 0;
  // Builds the application for a run.
  std::function<live::Application(const AppArguments&)> make;
};

// The built-in applications, in the order --help lists them.
std::vector<AppEntry> built_in_apps();
std::optional<AppEntry> find_app(std::string_view name);

}  // namespace pcscreen::apps
