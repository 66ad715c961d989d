// SPDX-License-Identifier: MIT
#pragma once

#include "apps/edit/view/theme.hpp"

namespace pcscreen::apps::edit {

class Screen;
class UserInputReader;
class WindowMemory;

// What every popup, menu and dialog needs: the driver, the room for window records, the
// user's input and the colours.
struct Ui {
  Screen& screen;
  WindowMemory& memory;
  UserInputReader& input;
  Theme theme;
};

}  // namespace pcscreen::apps::edit
