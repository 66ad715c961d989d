// SPDX-License-Identifier: MIT
#include "apps/edit/editor_session.hpp"

#include "apps/edit/ui/dialogs.hpp"
#include "apps/edit/view/display_kinds.hpp"
#include "apps/edit/view/status_line.hpp"
#include "host/session.hpp"
#include "input/key_codes.hpp"

namespace pcscreen::apps::edit {
namespace {

// Window records and the picture live in the host program's own data segment.
constexpr std::uint32_t kWindowMemoryBytes = 44 * 1024;

// Gives nullopt for a key that is not a cursor motion. handle_key() asks here first, so Shift
// extends the selection in the same way for the keys listed.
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

// Members are built in the order the class declares them: input_ needs screen_ and bios_, and ui_
// needs screen_, memory_ and input_, so keep that order. The driver is not started here; the theme
// for limits 0 only serves until start_driver() picks one from the real facts.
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
  if (!has_option('M')) options_ += 'M';
}

// Expects a capital letter: 'G' gives 'g' for the second search.
bool EditorSession::has_option(char letter) const {
  const char lower = static_cast<char>(letter - 'A' + 'a');
  return options_.find(letter) != std::string::npos || options_.find(lower) != std::string::npos;
}

// --- the screen ---

void EditorSession::start_driver() {
  screen_.start(options_);
  // The facts are valid for this start only, and lay_out() paints with the theme, so the theme is
  // chosen between the two.
  ui_.theme = Theme::for_limits(screen_.facts().limits);
  lay_out();
}

// Pass false when the driver is suspended rather than running, as shell() does.
void EditorSession::restart_driver(bool terminate) {
  if (terminate) screen_.stop();
  start_driver();
}

void EditorSession::lay_out() {
  const ScreenFacts& facts = screen_.facts();
  // The text area starts below the menu bar in row 0 and is two rows shorter than the screen: 25
  // rows leave 23, rows 1 to 23. handle_click() relies on the same start row.
  view_.set_area(1, facts.rows - 2, facts.columns);
  MenuChoices choices;
  choices.rows = PcBios::rows_available(is_vga(facts.type), is_ega(facts.type));
  choices.graphics = facts.graphics_kind != 0;
  choices.graphics_view = has_option('G');
  choices.black_and_white = has_option('P');
  // The menus depend on the adapter and the options, which a restart can change, so the bar is
  // built anew. Until the first start it is empty, and the input handlers use it without a test.
  bar_.emplace(editor_menus(choices));
  // A fresh start-up leaves the shadow image as it was allocated: draw all of it.
  screen_.begin_update();
  screen_.fill(0, 0, facts.columns, facts.rows, ' ', ui_.theme.text);
  bar_->draw(ui_);
  screen_.end_update();
}

void EditorSession::redraw() {
  screen_.begin_update();
  // The view scrolls to the cursor before anything is drawn. The menu bar is not drawn here;
  // lay_out() has painted it.
  view_.follow(editor_);
  draw_status_line(ui_, editor_, note_);
  view_.draw(ui_, editor_);
  screen_.end_update();
}

void EditorSession::show_failures() {
  // Taking the failure also clears it, so one failure gives one message.
  if (const auto failure = screen_.take_failure()) {
    message_box(ui_, "Screen", {"A screen operation failed:", *failure}, MessageKind::kError);
    // A failure while showing the message is not shown again, or this would never end.
    screen_.take_failure();
  }
}

// --- the loop ---

int EditorSession::run(const std::string& file) {
  // The driver comes first because opening a file can bring up a message box, which needs the
  // screen.
  start_driver();
  if (!file.empty()) open_file(file);
  for (;;) {
    redraw();
    show_failures();
    const UserInput in = input_.next();
    // A note stays on the status line until the next input arrives. It is cleared before the input
    // is handled, so a note set by that command survives to the next redraw.
    note_.clear();
    if (!handle(in)) break;
  }
  screen_.stop();
  return 0;
}

bool EditorSession::handle(const UserInput& in) {
  // Break asks the same question as Exit, and a cancel there keeps the loop running.
  if (in.key == kBreakKey) return !confirm_exit();
  if (in.click) return handle_click(*in.click, in.shift);
  return handle_key(in);
}

bool EditorSession::handle_key(const UserInput& in) {
  const std::uint16_t key = in.key;
  if (const auto motion = motion_of(key)) {
    // The height of the text area goes along as the page size for Page Up and Page Down.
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
    // The Alt keys are numbered in letter order, so 'X' - 'A' is 23 places after Alt+A. Alt+X and
    // Alt+C are caught here, before the menu letters below.
    case input::KEY_ALT_A + ('X' - 'A'):
      return carry_out(Command::kExit);
    case input::KEY_ALT_A + ('C' - 'A'):
      return carry_out(Command::kCopy);
    case input::KEY_INSERT:
      // The key code is the same with and without Shift, so the separate flag tells Paste from the
      // overwrite toggle. Delete and Cut below work alike.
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
      // Without a selection the word to the left is selected first, so that one deletion serves
      // both cases.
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
    // Turns the key back into its letter: Alt+A plus 5 gives 'F'. A letter without a menu does
    // nothing and is not typed.
    if (const auto menu = bar_->menu_for_letter(static_cast<char>('A' + key - input::KEY_ALT_A))) {
      if (const auto command = choose_from_menus(ui_, *bar_, *menu)) return carry_out(*command);
    }
    return true;
  }
  // What is left is typed as a character code of the PC; control codes and other special keys are
  // dropped.
  if (key >= 0x20 && key <= 0xFE) editor_.type(static_cast<Glyph>(key));
  return true;
}

bool EditorSession::handle_click(const MouseClick& click, bool shift) {
  constexpr std::uint16_t kLeftButton = 1;
  if (click.button != kLeftButton) return true;
  const int row = click.row;
  if (row == 0) {
    if (const auto menu = bar_->menu_at(click.column)) {
      if (const auto command = choose_from_menus(ui_, *bar_, *menu)) return carry_out(*command);
    }
    return true;
  }
  // No position means the click was outside the text, and it changes nothing.
  const auto at = view_.position_at(click.column, row, document_.text);
  if (!at) return true;
  editor_.place(*at, shift);
  // Shows the cursor at the clicked place before the loop waits for the mouse to move.
  redraw();
  // A drag selects: the cursor follows the mouse until the button is released. Past the top
  // or the bottom of the text area the text scrolls.
  const int first = 1;
  // With 23 text rows this is row 23, the last one inside the area.
  const int last = first + view_.rows() - 1;
  while (const auto state = input_.drag()) {
    int r = state->row;
    if (r < first) {
      // Scrolls one line for each mouse state read outside the area. The row is then held to the
      // edge, so position_at() finds the line just scrolled in.
      view_.scroll(-1, editor_);
      r = first;
    } else if (r > last) {
      view_.scroll(1, editor_);
      r = last;
    }
    if (const auto to = view_.position_at(state->column, r, document_.text)) {
      // True extends the selection from where the click placed the cursor.
      editor_.place(*to, true);
    }
    redraw();
  }
  return true;
}

}  // namespace pcscreen::apps::edit
