// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace pcscreen::apps::edit {

// Reading and writing whole files, with messages a user can act on.
struct FileRead {
  enum class Outcome { kRead, kMissing, kFailed };
  Outcome outcome = Outcome::kFailed;
  std::string bytes;
  std::string message;  // why it failed
};

FileRead read_file(const std::string& path);

// Writes the bytes to a new file beside the old one and renames it over the old one only
// once every byte is on disk, so that a failure leaves the old file as it was. The new file
// takes the old one's permissions. Returns the reason when it fails.
std::optional<std::string> write_file_safely(const std::string& path, const std::string& bytes);

}  // namespace pcscreen::apps::edit
