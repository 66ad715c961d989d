// SPDX-License-Identifier: MIT
#include "apps/edit/document/document_files.hpp"

#include <optional>

#include "apps/edit/document/file_store.hpp"

namespace pcscreen::apps::edit {

OpenedDocument open_document(const std::string& path) {
  OpenedDocument opened;
  opened.document.path = path;
  // The file is read twice, in pieces: once to learn its format, once to pack its lines, so
  // that its bytes are never held whole beside its text.
  TextScan scan;
  TextFormat format;
  TextBuffer::Builder lines;
  std::optional<TextDecoder> decoder;
  const auto start_decoding = [&] {
    format = scan.format();
    decoder.emplace(format, [&](const Line& line) { lines.add(line); });
  };
  const FileRead read = read_file_in_passes(path, 2, [&](int pass, std::string_view piece) {
    if (pass == 0) {
      scan.feed(piece);
      return;
    }
    if (!decoder) start_decoding();
    decoder->feed(piece);
  });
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
  if (!decoder) start_decoding();  // an empty file has no piece to decode
  decoder->finish();
  opened.document.text = std::move(lines).finish();
  opened.document.format = format;
  if (scan.binary()) {
    opened.warning = path +
                     " does not look like a text file (it holds NUL bytes). Its bytes are shown "
                     "as they are and saved back unchanged; lines break at each line feed.";
  }
  return opened;
}

std::optional<std::string> save_document(Document& document) {
  const auto produce = [&](const ByteWriter& write) {
    encode_text(document.text, document.format, write);
  };
  if (auto failure = write_file_safely(document.path, produce)) {
    return failure;
  }
  document.modified = false;
  return std::nullopt;
}

}  // namespace pcscreen::apps::edit
