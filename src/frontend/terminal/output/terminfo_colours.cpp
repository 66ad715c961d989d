// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminfo_colours.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace pcscreen::frontend::terminal {

namespace {

// Finds a terminal's colour count by reading its compiled description. The terminal's name becomes
// a list of candidate paths, the first that opens is read into memory, and the bytes are parsed
// for one number. A failed step gives nothing instead of an error, so the caller needs a default
// of its own.
constexpr int kClassicMagic = 0432;    // numbers of 16 bits
constexpr int kExtendedMagic = 01036;  // numbers of 32 bits
constexpr std::size_t kHeaderBytes = 12;
constexpr std::size_t kColoursIndex = 13;  // `colors` among the numbers
// No terminal description is anywhere near this large; a bigger file is not one.
constexpr std::size_t kLargestDescription = 1 << 20;

// Keeps the sign, so bytes FF FF read as -1; both at and at + 1 must lie inside the span.
int word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::int16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<int> terminfo_colours(std::span<const std::uint8_t> description) {
  if (description.size() < kHeaderBytes) return std::nullopt;
  const int magic = word_at(description, 0);
  if (magic != kClassicMagic && magic != kExtendedMagic) return std::nullopt;
  const int names = word_at(description, 2);
  const int booleans = word_at(description, 4);
  const int numbers = word_at(description, 6);
  if (names < 0 || booleans < 0 || numbers < 0) return std::nullopt;
  // Indices start at 0: a table of 13 numbers ends at index 12, so it takes 14 to hold this entry.
  if (static_cast<std::size_t>(numbers) <= kColoursIndex) return std::nullopt;
  std::size_t at =
      kHeaderBytes + static_cast<std::size_t>(names) + static_cast<std::size_t>(booleans);
  at += at % 2;  // the numbers start at an even offset
  const std::size_t width = magic == kExtendedMagic ? 4 : 2;
  // With 20 bytes of names and 17 of booleans, 12 + 20 + 17 = 49 is padded to 50, and the entry is
  // at 50 + 13 * 2 = 76, or 50 + 13 * 4 = 102 when extended.
  at += kColoursIndex * width;
  if (at + width > description.size()) return std::nullopt;
  long value = 0;
  if (width == 2) {
    value = word_at(description, at);
  } else {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(description[at]) |
                                      (static_cast<std::uint32_t>(description[at + 1]) << 8) |
                                      (static_cast<std::uint32_t>(description[at + 2]) << 16) |
                                      (static_cast<std::uint32_t>(description[at + 3]) << 24));
  }
  if (value < 0) return std::nullopt;  // -1 absent, -2 cancelled
  return static_cast<int>(value);
}

std::vector<std::string> terminfo_paths(const std::string& term) {
  std::vector<std::string> folders;
  if (const char* own = std::getenv("TERMINFO"); own != nullptr && own[0] != '\0') {
    folders.emplace_back(own);
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    folders.push_back(std::string(home) + "/.terminfo");
  }
  if (const char* dirs = std::getenv("TERMINFO_DIRS"); dirs != nullptr) {
    std::string list(dirs);
    std::size_t start = 0;
    for (;;) {
      const std::size_t colon = list.find(':', start);
      // Without a further colon the length exceeds what is left, and substr stops at the end of
      // the list.
      const std::string folder = list.substr(start, colon - start);
      if (!folder.empty()) folders.push_back(folder);
      if (colon == std::string::npos) break;
      start = colon + 1;
    }
  }
  for (const char* system : {"/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"})
    folders.emplace_back(system);
  std::vector<std::string> paths;
  // A slash would make the name a path of its own, and an empty name has no first letter.
  if (term.empty() || term.find('/') != std::string::npos) return paths;
  char hex[3];
  // The cast keeps letters above 127 to two digits; 'x' gives 78.
  std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
  for (const std::string& folder : folders) {
    paths.push_back(folder + "/" + term[0] + "/" + term);
    paths.push_back(folder + "/" + hex + "/" + term);
  }
  return paths;
}

std::optional<int> terminfo_colours_of(const std::string& term) {
  for (const std::string& path : terminfo_paths(term)) {
    std::ifstream in(path, std::ios::binary);
    if (!in) continue;
    std::vector<std::uint8_t> bytes;
    char c = 0;
    while (bytes.size() < kLargestDescription && in.get(c))
      bytes.push_back(static_cast<std::uint8_t>(c));
    // The first file that opens settles the answer, even when it parses to nothing.
    return terminfo_colours(bytes);
  }
  return std::nullopt;
}

}  // namespace pcscreen::frontend::terminal
