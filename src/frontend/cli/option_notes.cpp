// SPDX-License-Identifier: MIT
#include "frontend/cli/option_notes.hpp"

namespace pcscreen::frontend {

// Works out which options will have no effect and words a note for each, leaving the caller to
// print them and go on. The letters count in either case, and an adapter of neither family given
// "fg" gets both notes, G's first.
std::vector<std::string> options_not_applying(pc::Adapter adapter, std::string_view adapter_name,
                                              std::string_view letters) {
  const pc::AdapterFamily family = pc::traits_of(adapter).family;
  const std::string name(adapter_name);
  std::vector<std::string> notes;
  if (letters.find_first_of("Gg") != std::string_view::npos && family != pc::AdapterFamily::kVga) {
    notes.push_back("--options G: the " + name +
                    " has no 640 x 480 graphics mode; the screen stays in text mode");
  }
  if (letters.find_first_of("Ff") != std::string_view::npos && family != pc::AdapterFamily::kCga) {
    notes.push_back("--options F: retrace-only writes are for a CGA; the " + name +
                    " is written at any time");
  }
  return notes;
}

std::optional<std::string> window_options_not_applying(bool window, int scale, bool aspect) {
  // The scale is compared with its default, so --scale 1 given by hand looks the same as no
  // --scale and brings no note.
  if (window || (scale == 1 && !aspect)) return std::nullopt;
  return "--scale and --aspect are for the window; without --window they change nothing";
}

}  // namespace pcscreen::frontend
