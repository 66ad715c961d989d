// SPDX-License-Identifier: MIT
#pragma once

#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

// The sixteen attribute colours and the border, read with FN_GET_COLOR and changed with
// FN_SET_COLOR as the user goes, so the whole screen shows each change at once. Up and Down
// choose a colour, Left and Right a component, + and - (or PgUp and PgDn by 8) change it;
// Enter keeps the colours, Esc puts back the ones the dialog found.
void palette_dialog(Ui& ui);

}  // namespace pcscreen::apps::edit
