// SPDX-License-Identifier: MIT
#include "apps/edit/ui/dialogs.hpp"

#include <algorithm>

#include "apps/edit/ui/popup.hpp"
#include "apps/edit/user_input.hpp"
#include "apps/edit/view/screen.hpp"
#include "input/key_codes.hpp"

namespace pcscreen::apps::edit {
namespace {

// Modal boxes over the editor's screen: a message, a question and a one-line text field. The first
// two share a path: the text is wrapped to the screen, the box is sized from the wrapped lines, a
// popup is opened, and then the box is drawn and input is read until something closes it. The text
// field has a fixed height and redraws its field before each input. A popup that is not shown ends
// the call before any input is read.
constexpr int kMinimumWidth = 34;
constexpr int kMargin = 2;  // between the frame and the text

// The lines cut into pieces that fit the width, at blanks where there are any.
std::vector<std::string> wrapped(const std::vector<std::string>& lines, std::size_t width) {
  std::vector<std::string> out;
  for (std::string line : lines) {
    while (line.size() > width) {
      // The search starts at index width, not width - 1, so a blank just past the piece lets it
      // fill the width: at width 11 "hello world again" gives "hello world" and "again". With no
      // blank, or only one at index 0, the word itself is cut. At least one character goes each
      // time, so the loop ends.
      std::size_t cut = line.rfind(' ', width);
      if (cut == std::string::npos || cut == 0) cut = width;
      out.push_back(line.substr(0, cut));
      line.erase(0, line[cut] == ' ' ? cut + 1 : cut);
    }
    // The rest is kept even when empty, so an empty line in the text stays a blank row.
    out.push_back(line);
  }
  return out;
}

// A centred box for text lines and a line of buttons below them.
Rect box_for(const Ui& ui, std::size_t longest, std::size_t lines) {
  const ScreenFacts& facts = ui.screen.facts();
  const int width = std::min(
      std::max<int>(kMinimumWidth, static_cast<int>(longest) + 2 * kMargin + 2), facts.columns);
  // Two frame rows, a blank row and the button row come on top of the text: 3 lines make 7 rows,
  // with the buttons on row 5 counted from 0.
  const int height = std::min(static_cast<int>(lines) + 4, facts.rows);
  return {(facts.columns - width) / 2, (facts.rows - height) / 2, width, height};
}

std::size_t longest_of(const std::vector<std::string>& lines, std::string_view title) {
  std::size_t longest = title.size() + 2;
  for (const std::string& line : lines)
    longest = std::max(longest, line.size());
  return longest;
}

// Draws the box with its text and buttons; returns it.
void draw_box(Ui& ui, const Rect& box, std::uint16_t attribute, std::string_view title,
              const std::vector<std::string>& lines, std::string_view buttons) {
  ui.screen.begin_update();
  draw_frame(ui.screen, box, attribute, title);
  // The bound matters when box_for cut the height to the screen: the text stops on the row above
  // the buttons, and the lines after it are not drawn.
  for (std::size_t i = 0; i < lines.size() && static_cast<int>(i) + 3 < box.height; ++i) {
    ui.screen.write(box.col + 1 + kMargin, box.row + 1 + static_cast<int>(i), lines[i], attribute);
  }
  const int button_col = box.col + (box.width - static_cast<int>(buttons.size())) / 2;
  ui.screen.write(button_col, box.row + box.height - 2, buttons, attribute);
  ui.screen.hide_cursor();
  ui.screen.end_update();
}

std::vector<std::string> fitted(const Ui& ui, const std::vector<std::string>& lines) {
  // Leaves room for the 6 columns box_for adds: 80 columns wrap at 72, which makes a box of at
  // most 78 unless the title is longer.
  const auto width =
      static_cast<std::size_t>(std::max(10, ui.screen.facts().columns - 2 * kMargin - 4));
  return wrapped(lines, width);
}

}  // namespace

void message_box(Ui& ui, std::string_view title, const std::vector<std::string>& text,
                 MessageKind kind) {
  const std::vector<std::string> lines = fitted(ui, text);
  const Rect box = box_for(ui, longest_of(lines, title), lines.size());
  const std::uint16_t attribute = kind == MessageKind::kError ? ui.theme.error : ui.theme.dialog;
  Popup popup(ui.screen, ui.memory, box, attribute);
  if (!popup.shown()) return;
  draw_box(ui, box, attribute, title, lines, "[ OK ]");
  if (kind == MessageKind::kError) ui.screen.beep();
  for (;;) {
    const UserInput in = ui.input.next();
    if (in.key == input::KEY_ENTER || in.key == input::KEY_ESCAPE || in.key == ' ' ||
        in.key == kBreakKey || in.key == input::KEY_MOUSE_CLICK) {
      return;
    }
  }
}

Answer ask(Ui& ui, std::string_view title, const std::vector<std::string>& text) {
  const std::vector<std::string> lines = fitted(ui, text);
  constexpr std::string_view kButtons = "[ Yes ]  [ No ]  [ Cancel ]";
  const Rect box = box_for(ui, std::max(longest_of(lines, title), kButtons.size()), lines.size());
  Popup popup(ui.screen, ui.memory, box, ui.theme.dialog);
  // Without a window the question can't be seen, so the caller gets the answer that agrees to
  // nothing.
  if (!popup.shown()) return Answer::kCancel;
  draw_box(ui, box, ui.theme.dialog, title, lines, kButtons);
  // Has to stay the same sum as in draw_box, or clicks would miss the buttons as drawn.
  const int buttons_col = box.col + (box.width - static_cast<int>(kButtons.size())) / 2;
  const int buttons_row = box.row + box.height - 2;
  for (;;) {
    const UserInput in = ui.input.next();
    if (in.key == 'y' || in.key == 'Y' || in.key == input::KEY_ENTER) return Answer::kYes;
    if (in.key == 'n' || in.key == 'N') return Answer::kNo;
    if (in.key == input::KEY_ESCAPE || in.key == 'c' || in.key == 'C') return Answer::kCancel;
    if (in.click && in.click->row == buttons_row) {
      // Offsets into kButtons: "[ Yes ]" covers 0 to 6, "[ No ]" 9 to 14 and "[ Cancel ]" 17 to
      // 26. A click on the blanks between them answers nothing. A change to the button text must
      // change these numbers too.
      const int at = in.click->column - buttons_col;
      if (at >= 0 && at < 7) return Answer::kYes;
      if (at >= 9 && at < 15) return Answer::kNo;
      if (at >= 17 && at < 27) return Answer::kCancel;
    }
  }
}

std::optional<std::string> input_box(Ui& ui, std::string_view title, std::string_view prompt,
                                     std::string text) {
  const ScreenFacts& facts = ui.screen.facts();
  const int width = std::min(60, facts.columns);
  const Rect box{(facts.columns - width) / 2, (facts.rows - 7) / 2, width, 7};
  const int field_col = box.col + 1 + kMargin;
  const int field_width = box.width - 2 - 2 * kMargin;
  const int field_row = box.row + 3;
  Popup popup(ui.screen, ui.memory, box, ui.theme.dialog);
  if (!popup.shown()) return std::nullopt;
  std::size_t cursor = text.size();
  bool framed = false;
  for (;;) {
    // Scrolls the text so that the cursor stays inside the field: with 54 columns and the cursor
    // at 60, the text shows from 7 and the cursor stands in the last column, 53.
    const std::size_t shown_from =
        cursor >= static_cast<std::size_t>(field_width) ? cursor - field_width + 1 : 0;
    std::string shown = text.substr(std::min(shown_from, text.size()), field_width);
    // The padding overwrites characters left on the screen after a deletion.
    shown.resize(static_cast<std::size_t>(field_width), ' ');
    ui.screen.begin_update();
    if (!framed) {
      framed = true;
      draw_frame(ui.screen, box, ui.theme.dialog, title);
      ui.screen.write(field_col, box.row + 2, prompt, ui.theme.dialog);
      ui.screen.write(box.col + (box.width - 30) / 2, box.row + 5, "Enter: OK        Esc: Cancel",
                      ui.theme.dialog);
    }
    ui.screen.write(field_col, field_row, shown, ui.theme.field);
    ui.screen.set_cursor(field_col + static_cast<int>(cursor - shown_from), field_row);
    ui.screen.end_update();

    const UserInput in = ui.input.next();
    switch (in.key) {
      case input::KEY_ENTER:
        // An empty field confirmed with Enter gives an empty string, which is not the same as the
        // nullopt of Esc.
        return text;
      case input::KEY_ESCAPE:
      case kBreakKey:
        return std::nullopt;
      case input::KEY_BACKSPACE:
        if (cursor > 0) text.erase(--cursor, 1);
        break;
      case input::KEY_DELETE:
        if (cursor < text.size()) text.erase(cursor, 1);
        break;
      case input::KEY_LEFT:
        if (cursor > 0) --cursor;
        break;
      case input::KEY_RIGHT:
        if (cursor < text.size()) ++cursor;
        break;
      case input::KEY_HOME:
        cursor = 0;
        break;
      case input::KEY_END:
        cursor = text.size();
        break;
      default:
        // One key is one byte, inserted at the old cursor position: "ab" with the cursor at 1 and
        // x typed becomes "axb" with the cursor at 2.
        if (in.key >= 0x20 && in.key <= 0xFE) text.insert(cursor++, 1, static_cast<char>(in.key));
        break;
    }
  }
}

}  // namespace pcscreen::apps::edit
