// SPDX-License-Identifier: MIT
#include "apps/edit/view/status_line.hpp"

#include "apps/edit/document/text_codec.hpp"
#include "apps/edit/view/line_layout.hpp"
#include "apps/edit/view/screen.hpp"
#include "display/display_types.hpp"

namespace pcscreen::apps::edit {

// Builds the bottom row of the screen as one string, from the cursor, the editor's state and the
// screen's facts, and writes it in a single call. Display types without a name here are shown by
// their number.
std::string display_name(std::uint16_t type) {
  switch (type) {
    case display::DT_MDA:
      return "MDA";
    case display::DT_CGA:
      return "CGA";
    case display::DT_CGA_BW:
      return "CGA b/w";
    case display::DT_EGA_COLOR:
      return "EGA";
    case display::DT_EGA_MONO:
      return "EGA mono";
    case display::DT_EGA_BW:
      return "EGA b/w";
    case display::DT_MCGA:
      return "MCGA";
    case display::DT_MCGA_BW:
      return "MCGA b/w";
    case display::DT_VGA_COLOR:
      return "VGA";
    case display::DT_VGA_MONO:
      return "VGA mono";
    case display::DT_VGA_BW:
      return "VGA b/w";
    case display::DT_HERCULES:
      return "Hercules";
    case display::DT_EGA_CGA_MONITOR:
      return "EGA 200-line";
    default:
      return "display " + std::to_string(type);
  }
}

void draw_status_line(Ui& ui, const TextEditor& editor, const std::string& note) {
  const ScreenFacts& facts = ui.screen.facts();
  const TextPosition cursor = editor.cursor();
  const Line& line = editor.document().text.line(cursor.line);
  // Both numbers count from 1, and the column is the one on the screen, so a Tab before the cursor
  // counts with its full width.
  std::string text = " Ln " + std::to_string(cursor.line + 1) + ", Col " +
                     std::to_string(column_of(line, cursor.index) + 1);
  // Pads to 18 characters, so that INS or OVR stays put while the numbers are short; longer text
  // still gets one blank after it.
  text.resize(std::max<std::size_t>(text.size() + 1, 18), ' ');
  text += editor.overwrite() ? "OVR " : "INS ";
  text += editor.document().modified ? "Modified " : "         ";
  text += display_name(facts.type) + " " +
          (ui.screen.graphics() ? std::string("640x480 ") : std::string()) +
          std::to_string(facts.columns) + "x" + std::to_string(facts.rows) + "  ";
  // A note takes the title's place and is written without conversion, so it must already be in
  // screen codes.
  text += note.empty() ? codes_from_utf8(editor.document().title()) : note;
  // Cuts or pads to the full row, which also wipes the previous text.
  text.resize(static_cast<std::size_t>(facts.columns), ' ');
  ui.screen.write(0, facts.rows - 1, text, note.empty() ? ui.theme.bar : ui.theme.status_note);
}

}  // namespace pcscreen::apps::edit
