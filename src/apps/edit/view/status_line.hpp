// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

#include "apps/edit/document/text_editor.hpp"
#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

// The name of a display type code of ScreenInfo, as the status line shows it.
std::string display_name(std::uint16_t type);

// The bottom row: line and column, insert or overwrite, whether there are unsaved changes,
// the display and its rows, the file, and a short note when there is one.
void draw_status_line(Ui& ui, const TextEditor& editor, const std::string& note);

}  // namespace pcscreen::apps::edit
