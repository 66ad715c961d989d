// SPDX-License-Identifier: MIT
#include "frontend/render/frames/display_rows.hpp"

#include <vector>

#include "pc/core/adapter_traits.hpp"

namespace pcscreen::frontend {
namespace {

// Decides which text row counts an adapter offers and words them for messages. Both public
// functions work from this one list, chosen by the adapter's family and monitor, so a new count
// belongs here alone. The list is never empty, and its ascending order is the order in which the
// message names the counts.
std::vector<int> rows_of(pc::Adapter adapter) {
  const pc::AdapterTraits traits = pc::traits_of(adapter);
  switch (traits.family) {
    case pc::AdapterFamily::kVga:
      return {25, 28, 43, 50};
    case pc::AdapterFamily::kEga:
      // An EGA on a 200-line monitor has no 8x14 font to swap for the 8x8 one.
      return traits.colour_text_lines == 200 && !traits.mono_display ? std::vector<int>{25}
                                                                     : std::vector<int>{25, 43};
    default:
      return {25};
  }
}

}  // namespace

bool adapter_shows_rows(pc::Adapter adapter, int rows) {
  for (int shown : rows_of(adapter)) {
    if (shown == rows) return true;
  }
  return false;
}

std::string describe_rows(pc::Adapter adapter) {
  const std::vector<int> rows = rows_of(adapter);
  if (rows.size() == 1) return std::to_string(rows.front()) + " rows only";
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The last count gets "or" and those between get commas: the VGA's list becomes "25, 28, 43 or
    // 50 rows".
    if (i > 0) text += i + 1 == rows.size() ? " or " : ", ";
    text += std::to_string(rows[i]);
  }
  return text + " rows";
}

}  // namespace pcscreen::frontend
