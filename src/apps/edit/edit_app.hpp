// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "apps/edit/document/document.hpp"
#include "live/application.hpp"

namespace pcscreen::apps::edit {

struct EditOptions {
  std::string file;            // the file to edit (UTF-8 path); empty for a new text
  std::string driver_options;  // start-up option letters (F, P, G); M is always added
};

// `pcscreen edit`: a text editor that does all its screen, keyboard and mouse work through
// the driver's typed client, as a ported DOS program does through the entry point. Run it as a
// live::Application (it returns when the user exits); afterwards the document and any errors
// that ended the run can be looked at.
class EditorApp {
 public:
  explicit EditorApp(EditOptions options) : options_(std::move(options)) {}

  int run(host::Session& session);
  int operator()(host::Session& session) { return run(session); }

  const Document& document() const { return document_; }
  // Why the run ended early (the driver could not start), for the command line to print.
  const std::vector<std::string>& errors() const { return errors_; }

 private:
  EditOptions options_;
  Document document_;
  std::vector<std::string> errors_;
};

// The editor as an application for the run loop and the registry: each run edits `options`.
live::Application editor_application(EditOptions options);

}  // namespace pcscreen::apps::edit
