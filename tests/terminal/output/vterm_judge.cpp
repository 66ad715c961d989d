// SPDX-License-Identifier: MIT
#include "vterm_judge.hpp"

#include <vterm.h>

namespace pcscreen::frontend::terminal {
namespace {

// Feeds bytes to a libvterm screen and reports the cells, cursor position and cursor properties
// that result. Cells and position are read from libvterm on request, while visibility, blinking
// and shape are remembered from its property callback, which finds the judge through the user
// pointer. Sizes and positions come in as column then row and are swapped for libvterm, which
// takes the row first.
int on_property(VTermProp property, VTermValue* value, void* user) {
  auto* judge = static_cast<VtermJudge*>(user);
  // The property's type decides which member of the value union may be read.
  switch (vterm_get_prop_type(property)) {
    case VTERM_VALUETYPE_BOOL:
      judge->set_property(property, value->boolean ? 1 : 0);
      break;
    case VTERM_VALUETYPE_INT:
      judge->set_property(property, value->number);
      break;
    default:
      break;
  }
  return 1;
}

// The slots are positional, and the fourth is the property callback.
const VTermScreenCallbacks kCallbacks = {
    nullptr, nullptr, nullptr, on_property, nullptr, nullptr, nullptr, nullptr,
};

std::int64_t colour_value(const VTermColor& colour, bool& indexed) {
  indexed = VTERM_COLOR_IS_INDEXED(&colour);
  // Tested before the index and the channels, because a default colour carries one of those as
  // well.
  if (VTERM_COLOR_IS_DEFAULT_FG(&colour) || VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (indexed) return colour.indexed.idx;
  return (std::int64_t{colour.rgb.red} << 16) | (std::int64_t{colour.rgb.green} << 8) |
         colour.rgb.blue;
}

}  // namespace

VtermJudge::VtermJudge(int cols, int rows) : vt_(vterm_new(rows, cols)) {
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  vterm_screen_set_callbacks(screen_, &kCallbacks, this);
  // Resets only after the callbacks are in place, so the properties it sets reach the judge.
  vterm_screen_reset(screen_, 1);
}

VtermJudge::~VtermJudge() {
  // This also frees the screen, which belongs to the VTerm.
  vterm_free(vt_);
}

void VtermJudge::feed(std::string_view bytes) {
  vterm_input_write(vt_, bytes.data(), bytes.size());
  vterm_screen_flush_damage(screen_);
}

void VtermJudge::resize(int cols, int rows) {
  vterm_set_size(vt_, rows, cols);
}

void VtermJudge::set_property(int property, int value) {
  if (property == VTERM_PROP_CURSORVISIBLE) cursor_visible_ = value != 0;
  if (property == VTERM_PROP_CURSORBLINK) cursor_blink_ = value != 0;
  if (property == VTERM_PROP_CURSORSHAPE) cursor_shape_ = value;
}

VtermJudge::Cell VtermJudge::cell(int col, int row) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row, col}, &raw);
  Cell cell;
  // Only the first code point is kept, so combining marks in the cell are not reported.
  cell.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  cell.fg = colour_value(raw.fg, cell.fg_indexed);
  cell.bg = colour_value(raw.bg, cell.bg_indexed);
  cell.underline = raw.attrs.underline != 0;
  cell.blink = raw.attrs.blink != 0;
  return cell;
}

int VtermJudge::cursor_row() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return position.row;
}

int VtermJudge::cursor_col() const {
  VTermPos position;
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &position);
  return position.col;
}

}  // namespace pcscreen::frontend::terminal
