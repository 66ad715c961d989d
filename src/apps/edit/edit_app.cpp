// SPDX-License-Identifier: MIT
#include "apps/edit/edit_app.hpp"

#include <memory>

#include "apps/edit/editor_session.hpp"
#include "host/session.hpp"

namespace pcscreen::apps::edit {

// Runs an editor session on the document kept here, turning a failed driver start into a stored
// message and exit code 1.
int EditorApp::run(host::Session& session) {
  errors_.clear();
  try {
    EditorSession editor(session, document_, options_.driver_options);
    return editor.run(options_.file);
  } catch (const DriverStartError& error) {
    errors_.push_back(error.what());
    return 1;
  }
}

live::Application editor_application(EditOptions options) {
  // Shared, so the app lives as long as any copy of the returned function.
  auto app = std::make_shared<EditorApp>(std::move(options));
  return [app](host::Session& session) { return app->run(session); };
}

}  // namespace pcscreen::apps::edit
