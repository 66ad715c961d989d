// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "apps/edit/commands.hpp"
#include "apps/edit/document/document.hpp"
#include "apps/edit/document/text_editor.hpp"
#include "apps/edit/pc_bios.hpp"
#include "apps/edit/ui/menus.hpp"
#include "apps/edit/ui/ui.hpp"
#include "apps/edit/ui/window_memory.hpp"
#include "apps/edit/user_input.hpp"
#include "apps/edit/view/screen.hpp"
#include "apps/edit/view/text_view.hpp"

namespace pcscreen::host {
class Session;
}

namespace pcscreen::apps::edit {

// One run of the editor on a session: the screen as the driver gives it, the document, and
// the loop that reads the user's input and carries out commands until the user exits
// (editor_session.cpp: the screen and the input; editor_commands.cpp: the commands).
class EditorSession {
 public:
  EditorSession(host::Session& session, Document& document, std::string driver_options);

  // Starts the driver and opens the file; then edits until the user exits. Returns the exit
  // status. Throws DriverStartError when the driver cannot start.
  int run(const std::string& file);

 private:
  // --- the screen ---
  void start_driver();
  void restart_driver(bool terminate);
  void lay_out();
  void redraw();
  void show_failures();

  // --- input ---
  bool handle(const UserInput& in);  // false once the user has chosen to exit
  bool handle_key(const UserInput& in);
  // False when the click chose a command that ends the run (Exit from a menu).
  bool handle_click(const MouseClick& click, bool shift);
  bool carry_out(Command command);

  // --- files ---
  void open_file(const std::string& path);
  bool save();
  bool save_as();
  // Asks whether to save unsaved changes; false when the user cancels (or saving fails).
  bool settle_changes(const std::string& question);
  bool confirm_exit();

  // --- the rest of the commands ---
  void find(bool ask);
  void go_to_line();
  void set_rows(int rows);
  void toggle_option(char letter);
  void shell();
  void palette();
  void picture();
  void copy();
  void cut();
  void paste();

  bool has_option(char letter) const;  // in the start-up options, in either case
  void note(std::string text) { note_ = std::move(text); }
  void error(const std::string& title, const std::string& message);

  host::Session& session_;
  Document& document_;
  std::string options_;
  Screen screen_;
  PcBios bios_;
  WindowMemory memory_;
  UserInputReader input_;
  Ui ui_;
  TextEditor editor_;
  TextView view_;
  std::optional<MenuBar> bar_;
  std::vector<Line> clipboard_;
  std::string last_search_;
  std::string note_;
};

}  // namespace pcscreen::apps::edit
