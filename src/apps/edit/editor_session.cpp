#include "apps/edit/editor_session.hpp"

#include <charconv>
#include <filesystem>

#include "apps/edit/dialogs.hpp"
#include "apps/edit/document_files.hpp"
#include "apps/edit/help_screen.hpp"
#include "apps/edit/palette_dialog.hpp"
#include "apps/edit/picture.hpp"
#include "apps/edit/status_line.hpp"
#include "display/display_types.hpp"
#include "host/session.hpp"
#include "input/key_codes.hpp"

namespace pcscreen::apps::edit {
namespace {

// Window records and the picture live in the host program's own data segment.
constexpr std::uint32_t kWindowMemoryBytes = 44 * 1024;

bool is_vga(std::uint16_t type) {
  return type == display::DT_VGA_COLOR || type == display::DT_VGA_MONO ||
         type == display::DT_VGA_BW;
}
bool is_ega(std::uint16_t type) {
  return type == display::DT_EGA_COLOR || type == display::DT_EGA_MONO ||
         type == display::DT_EGA_BW;
}
bool has_dac(std::uint16_t type) {
  return is_vga(type) || type == display::DT_MCGA || type == display::DT_MCGA_BW;
}

bool has_letter(const std::string& options, char letter) {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  return options.find(letter) != std::string::npos || options.find(lower) != std::string::npos;
}

Line line_of(const std::string& codes) {
  Line line;
  for (const char c : codes)
    line += static_cast<Glyph>(static_cast<unsigned char>(c));
  return line;
}

std::optional<Motion> motion_of(std::uint16_t key) {
  switch (key) {
    case input::KEY_LEFT:
      return Motion::kLeft;
    case input::KEY_RIGHT:
      return Motion::kRight;
    case input::KEY_UP:
      return Motion::kUp;
    case input::KEY_DOWN:
      return Motion::kDown;
    case input::KEY_HOME:
      return Motion::kHome;
    case input::KEY_END:
      return Motion::kEnd;
    case input::KEY_PAGE_UP:
      return Motion::kPageUp;
    case input::KEY_PAGE_DOWN:
      return Motion::kPageDown;
    case input::KEY_CTRL_LEFT:
      return Motion::kWordLeft;
    case input::KEY_CTRL_RIGHT:
      return Motion::kWordRight;
    case input::KEY_CTRL_HOME:
    case input::KEY_CTRL_PAGE_UP:
      return Motion::kTextStart;
    case input::KEY_CTRL_END:
    case input::KEY_CTRL_PAGE_DOWN:
      return Motion::kTextEnd;
    default:
      return std::nullopt;
  }
}

}  // namespace

EditorSession::EditorSession(host::Session& session, Document& document, std::string driver_options)
    : session_(session),
      document_(document),
      options_(std::move(driver_options)),
      screen_(session),
      bios_(session.machine()),
      memory_(session.host(), kWindowMemoryBytes),
      input_(screen_, bios_, session.host()),
      ui_{screen_, memory_, input_, Theme::for_limits(0)},
      editor_(document) {
  // The editor always asks for the mouse; without one the mouse functions say so.
  if (!has_letter(options_, 'M')) options_ += 'M';
}

// --- the screen ---

void EditorSession::start_driver() {
  screen_.start(options_);
  ui_.theme = Theme::for_limits(screen_.facts().limits);
  lay_out();
}

void EditorSession::restart_driver(bool terminate) {
  if (terminate) screen_.stop();
  start_driver();
}

void EditorSession::lay_out() {
  const ScreenFacts& facts = screen_.facts();
  view_.set_area(1, facts.rows - 2, facts.columns);
  MenuChoices choices;
  choices.rows = PcBios::rows_available(is_vga(facts.type), is_ega(facts.type));
  choices.graphics = facts.graphics_kind != 0;
  choices.graphics_view = has_letter(options_, 'G');
  choices.black_and_white = has_letter(options_, 'P');
  bar_.emplace(editor_menus(choices));
  // A fresh start-up leaves the shadow image as it was allocated: draw all of it.
  screen_.begin_update();
  screen_.fill(0, 0, facts.columns, facts.rows, ' ', ui_.theme.text);
  bar_->draw(ui_);
  screen_.end_update();
}

void EditorSession::redraw() {
  screen_.begin_update();
  view_.follow(editor_);
  draw_status_line(ui_, editor_, note_);
  view_.draw(ui_, editor_);
  screen_.end_update();
}

void EditorSession::show_failures() {
  if (const auto failure = screen_.take_failure()) {
    message_box(ui_, "Screen driver", {"The screen driver reported a failure:", *failure},
                MessageKind::kError);
    // A failure while showing the message is not shown again, or this would never end.
    screen_.take_failure();
  }
}

void EditorSession::error(const std::string& title, const std::string& message) {
  message_box(ui_, title, {message}, MessageKind::kError);
}

// --- the loop ---

int EditorSession::run(const std::string& file) {
  start_driver();
  if (!file.empty()) open_file(file);
  for (;;) {
    redraw();
    show_failures();
    const UserInput in = input_.next();
    note_.clear();
    if (!handle(in)) break;
  }
  screen_.stop();
  return 0;
}

bool EditorSession::handle(const UserInput& in) {
  if (in.key == kBreakKey) return !confirm_exit();
  if (in.click) {
    handle_click(*in.click, in.shift);
    return true;
  }
  return handle_key(in);
}

bool EditorSession::handle_key(const UserInput& in) {
  const std::uint16_t key = in.key;
  if (const auto motion = motion_of(key)) {
    editor_.move(*motion, in.shift, static_cast<std::size_t>(view_.rows()));
    return true;
  }
  switch (key) {
    case input::KEY_F1:
      return carry_out(Command::kHelp);
    case input::KEY_F2:
      return carry_out(Command::kSave);
    case input::KEY_F3:
      return carry_out(Command::kFindAgain);
    case input::KEY_F4:
      return carry_out(Command::kOpen);
    case input::KEY_F5:
      return carry_out(Command::kFind);
    case input::KEY_F6:
      return carry_out(Command::kGoToLine);
    case input::KEY_F10:
      if (const auto command = choose_from_menus(ui_, *bar_, 0)) return carry_out(*command);
      return true;
    case input::KEY_ALT_A + ('X' - 'A'):
      return carry_out(Command::kExit);
    case input::KEY_ALT_A + ('C' - 'A'):
      return carry_out(Command::kCopy);
    case input::KEY_INSERT:
      if (in.shift) return carry_out(Command::kPaste);
      editor_.toggle_overwrite();
      return true;
    case input::KEY_DELETE:
      if (in.shift) return carry_out(Command::kCut);
      editor_.delete_forward();
      return true;
    case input::KEY_BACKSPACE:
      editor_.backspace();
      return true;
    case input::KEY_CTRL_BACKSPACE:
      if (!editor_.has_selection()) editor_.move(Motion::kWordLeft, true);
      editor_.delete_selection();
      return true;
    case input::KEY_ENTER:
    case input::KEY_CTRL_ENTER:
      editor_.enter();
      return true;
    case input::KEY_TAB:
      editor_.type(u'\t');
      return true;
    case input::KEY_ESCAPE:
      editor_.clear_selection();
      return true;
    default:
      break;
  }
  if (key >= input::KEY_ALT_A && key <= input::KEY_ALT_A + 25) {
    if (const auto menu = bar_->menu_for_letter(static_cast<char>('A' + key - input::KEY_ALT_A))) {
      if (const auto command = choose_from_menus(ui_, *bar_, *menu)) return carry_out(*command);
    }
    return true;
  }
  if (key >= 0x20 && key <= 0xFE) editor_.type(static_cast<Glyph>(key));
  return true;
}

void EditorSession::handle_click(const MouseClick& click, bool shift) {
  constexpr std::uint16_t kLeftButton = 1;
  if (click.button != kLeftButton) return;
  const int row = click.row;
  if (row == 0) {
    if (const auto menu = bar_->menu_at(click.column)) {
      if (const auto command = choose_from_menus(ui_, *bar_, *menu)) carry_out(*command);
    }
    return;
  }
  const auto at = view_.position_at(click.column, row, document_.text);
  if (!at) return;
  editor_.place(*at, shift);
  redraw();
  // A drag selects: the cursor follows the mouse until the button is released. Past the top
  // or the bottom of the text area the text scrolls.
  const int first = 1;
  const int last = first + view_.rows() - 1;
  while (const auto state = input_.drag()) {
    int r = state->row;
    if (r < first) {
      view_.scroll(-1, editor_);
      r = first;
    } else if (r > last) {
      view_.scroll(1, editor_);
      r = last;
    }
    if (const auto to = view_.position_at(state->column, r, document_.text)) {
      editor_.place(*to, true);
    }
    redraw();
  }
}

bool EditorSession::carry_out(Command command) {
  switch (command) {
    case Command::kOpen:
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
  OpenedDocument opened = open_document(path);
  if (opened.error) {
    error("Open", *opened.error);
    return;
  }
  document_ = std::move(opened.document);
  editor_.reset();
  if (opened.is_new) {
    note("New file " + codes_from_utf8(path) + ": it is made when you save (F2)");
  }
  if (opened.warning) {
    redraw();
    message_box(ui_, "Open", {codes_from_utf8(*opened.warning)});
  }
}

bool EditorSession::save() {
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
  if (path != document_.path && std::filesystem::exists(path, ignored)) {
    if (ask(ui_, "Save as", {*name + " already exists.", "Replace it?"}) != Answer::kYes) {
      return false;
    }
  }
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
  if (problem != std::errc() || end != text->data() + text->size() || number == 0) {
    error("Go to line", "\"" + *text + "\" is not a line number.");
    return;
  }
  editor_.go_to_line(number);
}

void EditorSession::set_rows(int rows) {
  const bool vga = is_vga(screen_.facts().type);
  screen_.stop();
  bios_.set_text_rows(rows, vga);
  start_driver();
  if (screen_.facts().rows != rows && !screen_.graphics()) {
    note("The display shows " + std::to_string(screen_.facts().rows) + " rows");
  }
}

void EditorSession::toggle_option(char letter) {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  if (has_letter(options_, letter)) {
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
  copy();
  editor_.delete_selection();
}

void EditorSession::paste() {
  editor_.paste(clipboard_);
}

}  // namespace pcscreen::apps::edit
