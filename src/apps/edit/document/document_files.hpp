// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "apps/edit/document/document.hpp"

namespace pcscreen::apps::edit {

// What came of opening a file.
struct OpenedDocument {
  Document document;                   // valid unless `error` is set
  std::optional<std::string> error;    // the file exists but cannot be read: nothing is opened
  std::optional<std::string> warning;  // opened, but the user should know (not a text file)
  bool is_new = false;                 // there was no such file; it is made when saved
};

// Reads a file into a document (UTF-8 path). A missing file is a new, empty document with that
// name; a file that cannot be read opens nothing, so that its name is never saved over.
OpenedDocument open_document(const std::string& path);

// Writes the document to its file through a temporary file, in the format it was read in.
// Returns the reason when it fails; the file on disk is then unchanged and the document stays
// modified.
std::optional<std::string> save_document(Document& document);

}  // namespace pcscreen::apps::edit
