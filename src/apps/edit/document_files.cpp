// SPDX-License-Identifier: MIT
#include "apps/edit/document_files.hpp"

#include "apps/edit/file_store.hpp"

namespace pcscreen::apps::edit {

// Loads a file into a Document and saves it again, using the format found on opening. A missing
// file gives a new document that keeps its path, while a failed read clears the path and reports
// the error. NUL bytes only add a warning.
OpenedDocument open_document(const std::string& path) {
  OpenedDocument opened;
  opened.document.path = path;
  const FileRead read = read_file(path);
  switch (read.outcome) {
    case FileRead::Outcome::kMissing:
      opened.is_new = true;
      return opened;
    case FileRead::Outcome::kFailed:
      opened.error = read.message;
      opened.document.path.clear();
      return opened;
    case FileRead::Outcome::kRead:
      break;
  }
  DecodedText decoded = decode_text(read.bytes);
  opened.document.text = TextBuffer(std::move(decoded.lines));
  opened.document.format = decoded.format;
  if (decoded.binary) {
    opened.warning = path +
                     " does not look like a text file (it holds NUL bytes). Its bytes are shown "
                     "as they are and saved back unchanged; lines break at each line feed.";
  }
  return opened;
}

// Returns the failure, or nothing on success. A failed write leaves `modified` as it was.
std::optional<std::string> save_document(Document& document) {
  if (auto failure =
          write_file_safely(document.path, encode_text(document.text.lines(), document.format))) {
    return failure;
  }
  document.modified = false;
  return std::nullopt;
}

}  // namespace pcscreen::apps::edit
