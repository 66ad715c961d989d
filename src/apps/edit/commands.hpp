// SPDX-License-Identifier: MIT
#pragma once

namespace pcscreen::apps::edit {

// Everything the user can ask the editor for from a menu or a shortcut key.
enum class Command {
  kOpen,
  kSave,
  kSaveAs,
  kShell,
  kExit,
  kCut,
  kCopy,
  kPaste,
  kSelectAll,
  kFind,
  kFindAgain,
  kGoToLine,
  kRows25,
  kRows28,
  kRows43,
  kRows50,
  kGraphicsView,
  kBlackAndWhite,
  kPalette,
  kPicture,
  kHelp,
  kAbout,
};

}  // namespace pcscreen::apps::edit
