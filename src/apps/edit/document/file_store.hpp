// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace pcscreen::apps::edit {

// Reading and writing whole files, with messages a user can act on. Both go in pieces, so that
// a large file is never held whole beside the text made of it.
struct FileRead {
  enum class Outcome { kRead, kMissing, kFailed };
  Outcome outcome = Outcome::kFailed;
  std::string message;  // why it failed
};

// Reads a file from its start to its end `passes` times, giving each piece to
// `take(pass, piece)`.
FileRead read_file_in_passes(const std::string& path, int passes,
                             const std::function<void(int, std::string_view)>& take);

// Writes the bytes to a new file beside the old one and renames it over the old one only
// once every byte is on disk, so that a failure leaves the old file as it was. The new file
// takes the old one's permissions. Returns the reason when it fails.
std::optional<std::string> write_file_safely(const std::string& path, const std::string& bytes);
// The same with the bytes made in pieces: `produce` calls the writer it is given with each.
using ByteWriter = std::function<void(std::string_view)>;
std::optional<std::string> write_file_safely(const std::string& path,
                                             const std::function<void(const ByteWriter&)>& produce);

}  // namespace pcscreen::apps::edit
