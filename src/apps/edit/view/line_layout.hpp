// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>

#include "apps/edit/document/text_buffer.hpp"

namespace pcscreen::apps::edit {

// Where the characters of a line stand on the screen: a Tab reaches the next multiple of 8
// columns, every other character takes one column.
inline constexpr std::size_t kTabStop = 8;

// The screen column of the character at `index` (or of the line's end).
std::size_t column_of(const Line& line, std::size_t index);
// The index of the character that covers screen column `column`, or the line's end past it.
std::size_t index_at_column(const Line& line, std::size_t column);
// The line as one character code per screen column, Tabs as blanks.
std::string screen_columns(const Line& line);

}  // namespace pcscreen::apps::edit
