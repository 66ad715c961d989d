// SPDX-License-Identifier: MIT
#pragma once

#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

// The keys of the editor in a popup window, until a key is pressed.
void help_screen(Ui& ui);
// What the editor is, in a message box.
void about_box(Ui& ui);

}  // namespace pcscreen::apps::edit
