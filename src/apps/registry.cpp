// SPDX-License-Identifier: MIT
#include "apps/registry.hpp"

#include "apps/edit/edit_app.hpp"
#include "apps/keys/keys_app.hpp"

namespace pcscreen::apps {

// Lists the built-in applications and looks them up by exact name. The list is built anew on each
// call, so find_app can move the match out of it.
std::vector<AppEntry> built_in_apps() {
  std::vector<AppEntry> apps;
  apps.push_back({"keys", "keys",
                  "a key and mouse tester: scan code, character and KeyCode of every key, the "
                  "mouse's cell and buttons",
                  0, [](const AppArguments& arguments) -> live::Application {
                    // Copies the options, since the application may run after the arguments are
                    // gone.
                    return [options = arguments.options](host::Session& session) {
                      return keys::run_keys(session, options);
                    };
                  }});
  apps.push_back({"edit", "edit FILE",
                  "a text editor: menus, dialogs, mouse, selection, find, screen modes, colours", 1,
                  [](const AppArguments& arguments) -> live::Application {
                    // at(0) throws when no file was given, so the caller has to check the entry's
                    // file count first.
                    return edit::editor_application({arguments.files.at(0), arguments.options});
                  }});
  return apps;
}

std::optional<AppEntry> find_app(std::string_view name) {
  for (AppEntry& app : built_in_apps()) {
    if (app.name == name) return std::move(app);
  }
  return std::nullopt;
}

}  // namespace pcscreen::apps
