// SPDX-License-Identifier: MIT
// The commands of the editor, from the menus and the shortcut keys.
#include <charconv>
#include <filesystem>

#include "apps/edit/document/document_files.hpp"
#include "apps/edit/editor_session.hpp"
#include "apps/edit/ui/dialogs.hpp"
#include "apps/edit/ui/help_screen.hpp"
#include "apps/edit/ui/palette_dialog.hpp"
#include "apps/edit/view/display_kinds.hpp"
#include "apps/edit/view/picture.hpp"
#include "host/session.hpp"

namespace pcscreen::apps::edit {
namespace {

// Carries out editor commands on the session's document, editor and screen driver, asking the user
// through dialogs where a command needs an answer. carry_out() is the single way in, for menus and
// shortcut keys alike, and its result tells the main loop whether to go on. Opening and exiting
// pass through settle_changes() first, so unsaved text is dropped only on the user's word. Dialog
// text is in the PC's character codes while paths are UTF-8, so names are converted on the way in
// and out. Commands that change the display set the driver up again, which lays the screen out
// anew.
Line line_of(const std::string& codes) {
  Line line;
  for (const char c : codes)
    line += static_cast<Glyph>(static_cast<unsigned char>(c));
  return line;
}

}  // namespace

// False ends the main loop, and only a confirmed Exit gives it. A cancelled or failed command
// still returns true, so the editor goes on.
bool EditorSession::carry_out(Command command) {
  switch (command) {
    case Command::kOpen:
      // Unsaved changes are settled before the name is asked for. Cancelling the name box
      // afterwards leaves the document open as it is.
      if (settle_changes("Save the changes to " + codes_from_utf8(document_.title()) +
                         " before opening another file?")) {
        if (const auto name = input_box(ui_, "Open", "File name:", "")) {
          if (!name->empty()) open_file(utf8_from_codes(*name));
        }
      }
      break;
    case Command::kSave:
      save();
      break;
    case Command::kSaveAs:
      save_as();
      break;
    case Command::kShell:
      shell();
      break;
    case Command::kExit:
      // confirm_exit() says true for "go ahead and leave", the opposite of what the loop wants to
      // hear.
      return !confirm_exit();
    case Command::kCut:
      cut();
      break;
    case Command::kCopy:
      copy();
      break;
    case Command::kPaste:
      paste();
      break;
    case Command::kSelectAll:
      editor_.select_all();
      break;
    case Command::kFind:
      find(true);
      break;
    case Command::kFindAgain:
      find(false);
      break;
    case Command::kGoToLine:
      go_to_line();
      break;
    case Command::kRows25:
      set_rows(25);
      break;
    case Command::kRows28:
      set_rows(28);
      break;
    case Command::kRows43:
      set_rows(43);
      break;
    case Command::kRows50:
      set_rows(50);
      break;
    case Command::kGraphicsView:
      toggle_option('G');
      break;
    case Command::kBlackAndWhite:
      toggle_option('P');
      break;
    case Command::kPalette:
      palette();
      break;
    case Command::kPicture:
      picture();
      break;
    case Command::kHelp:
      help_screen(ui_);
      break;
    case Command::kAbout:
      about_box(ui_);
      break;
  }
  return true;
}

// --- files ---

void EditorSession::open_file(const std::string& path) {
  // The file is read into a separate object, so on an error the document being edited and the
  // cursor in it stay untouched.
  OpenedDocument opened = open_document(path);
  if (opened.error) {
    error("Open", *opened.error);
    return;
  }
  document_ = std::move(opened.document);
  // The editor's state belongs to the text just replaced, so it is reset before anything draws or
  // edits again.
  editor_.reset();
  if (opened.is_new) {
    // What to do comes before the name, so that a long name is what the status line cuts.
    note("New file (F2 saves it): " + codes_from_utf8(path));
  }
  if (opened.warning) {
    // The loop draws again only after the box is closed, so the new text is drawn here to stand
    // behind the warning.
    redraw();
    message_box(ui_, "Open", {codes_from_utf8(*opened.warning)});
  }
}

bool EditorSession::save() {
  // A document without a path goes to save_as(), which sets a path and calls save() again. The
  // path it sets is not empty, so the two do not call each other without end.
  if (document_.path.empty()) return save_as();
  if (const auto failure = save_document(document_)) {
    error("Save", codes_from_utf8(*failure));
    return false;
  }
  note("Saved " + codes_from_utf8(document_.path));
  return true;
}

bool EditorSession::save_as() {
  const auto name = input_box(ui_, "Save as", "File name:", codes_from_utf8(document_.path));
  if (!name || name->empty()) return false;
  const std::string path = utf8_from_codes(*name);
  std::error_code ignored;
  // Saving under the document's own path needs no question. The error_code form of exists()
  // reports trouble without throwing.
  if (path != document_.path && std::filesystem::exists(path, ignored)) {
    if (ask(ui_, "Save as", {*name + " already exists.", "Replace it?"}) != Answer::kYes) {
      return false;
    }
  }
  // save() writes to document_.path, so the new path is set first and put back on failure.
  // Otherwise a later Save would go to a file that was not written.
  const std::string old_path = document_.path;
  document_.path = path;
  if (!save()) {
    document_.path = old_path;
    return false;
  }
  return true;
}

bool EditorSession::settle_changes(const std::string& question) {
  if (!document_.modified) return true;
  switch (ask(ui_, "Unsaved changes", {question})) {
    case Answer::kYes:
      // A failed save, or a cancelled name box, counts as a cancel, so the caller does not go on
      // and lose the changes.
      return save();
    case Answer::kNo:
      return true;
    case Answer::kCancel:
      return false;
  }
  return false;
}

bool EditorSession::confirm_exit() {
  return settle_changes("Save the changes to " + codes_from_utf8(document_.title()) +
                        " before exiting?");
}

// --- the other commands ---

void EditorSession::find(bool ask_for_text) {
  if (ask_for_text || last_search_.empty()) {
    const auto text = input_box(ui_, "Find", "Text to find:", last_search_);
    if (!text || text->empty()) return;
    // Kept before the search, so that Find Again can repeat a text that was not found this time.
    last_search_ = *text;
  }
  if (!editor_.find(line_of(last_search_))) {
    message_box(ui_, "Find", {"Cannot find \"" + last_search_ + "\"."}, MessageKind::kError);
  }
}

void EditorSession::go_to_line() {
  const std::size_t lines = document_.text.line_count();
  const auto text =
      input_box(ui_, "Go to line", "Line number (1 to " + std::to_string(lines) + "):", "");
  if (!text || text->empty()) return;
  std::size_t number = 0;
  const auto [end, problem] = std::from_chars(text->data(), text->data() + text->size(), number);
  // The whole input must be a number from 1 up: "12x" stops before the end, "-3" and "" do not
  // parse, a number too large for size_t is out of range, and 0 is refused since lines count from
  // 1.
  if (problem != std::errc() || end != text->data() + text->size() || number == 0) {
    error("Go to line", "\"" + *text + "\" is not a line number.");
    return;
  }
  editor_.go_to_line(number);
}

void EditorSession::set_rows(int rows) {
  // The order matters: the adapter type is read while the driver runs, the BIOS sets the mode only
  // once the driver has stopped, and the new start finds the new row count.
  const bool vga = is_vga(screen_.facts().type);
  screen_.stop();
  bios_.set_text_rows(rows, vga);
  start_driver();
  // The loop clears the note before a command runs, so one set here is shown by the next redraw.
  if (screen_.facts().rows != rows && !screen_.graphics()) {
    note("The display shows " + std::to_string(screen_.facts().rows) + " rows");
  }
}

// Takes a capital letter. The option may have been given in either case at start-up, so both are
// removed; the driver reads its options only when started, hence the restart.
void EditorSession::toggle_option(char letter) {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  if (has_option(letter)) {
    std::erase(options_, letter);
    std::erase(options_, lower);
  } else {
    options_ += letter;
  }
  restart_driver(true);
}

void EditorSession::shell() {
  screen_.suspend();
  bios_.print({"pcscreen edit: the screen driver is suspended (FN_SUSPEND).",
               "A command would run here, on the screen as DOS leaves it.", "",
               "Press any key to go back to the editor (FN_INIT)."});
  bios_.wait_for_key();
  // A break during the command is the command's, not the editor's.
  session_.host().set_break_flag(0);
  // The driver was suspended, not stopped, so it is started again without a stop. That also
  // repaints what the BIOS output overwrote.
  restart_driver(false);
}

void EditorSession::palette() {
  if (!has_dac(screen_.facts().type)) {
    error("Palette", "The palette colours need a VGA or MCGA.");
    return;
  }
  palette_dialog(ui_);
}

void EditorSession::picture() {
  if (screen_.facts().graphics_kind == 0) {
    error("Picture", "A picture needs the VGA's 640 x 480 graphics mode.");
    return;
  }
  show_picture(ui_);
}

void EditorSession::copy() {
  if (!editor_.has_selection()) return;
  clipboard_ = editor_.selected_text();
  note("Copied " + std::to_string(clipboard_.size()) + " line(s)");
}

void EditorSession::cut() {
  if (!editor_.has_selection()) return;
  // The text must reach the clipboard before it is deleted from the document.
  copy();
  editor_.delete_selection();
}

void EditorSession::paste() {
  editor_.paste(clipboard_);
}

void EditorSession::error(const std::string& title, const std::string& message) {
  message_box(ui_, title, {message}, MessageKind::kError);
}

}  // namespace pcscreen::apps::edit
