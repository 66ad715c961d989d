// SPDX-License-Identifier: MIT
#include "frontend/cli/demo_screen.hpp"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "display/display_types.hpp"
#include "frontend/render/cp437.hpp"

namespace pcscreen::frontend {
namespace {

// What each part of the screen is, for choosing its attribute.
enum class Role {
  // The order of the roles is the index into both attribute tables, so a role added or moved here
  // needs the same change in kColour and kThreeLevel. An entry missing at the end of a table would
  // compile and read as 0, black on black.
  kMenu,
  kMenuHotkey,
  kTitle,
  kFrame,
  kWork,
  kHeading,
  kEmphasis,
  kBullet,
  kLink,
  kSelection,
  kWarning,
  kStatus,
  kStatusKey,
  kDialog,
  kDialogFrame,
  kDialogTitle,
  kButton,
  kButtonFocus,
  kShadow,
  // Not a role: it gives the tables their length and has to stay last.
  kCount,
};

using AttributeTable = std::array<std::uint16_t, static_cast<std::size_t>(Role::kCount)>;

// Logical attributes: background in bits 12-15, foreground in bits 8-11, underline bit 3.
constexpr std::uint16_t attribute(unsigned background, unsigned foreground,
                                  bool underline = false) {
  // attribute(1, 11, true) gives 0x1B08: background 1, foreground 11 and the underline bit. Both
  // colours must be 15 or less, or their bits spill into the neighbouring field or are cut off.
  return static_cast<std::uint16_t>((background << 12) | (foreground << 8) | (underline ? 8 : 0));
}

// Sixteen colours: white on blue for the text, as editors of the time did.
constexpr AttributeTable kColour = {
    attribute(7, 0),   attribute(7, 4),  attribute(1, 15), attribute(1, 11),       attribute(1, 7),
    attribute(1, 14),  attribute(1, 15), attribute(1, 10), attribute(1, 11, true), attribute(3, 0),
    attribute(12, 15), attribute(3, 0),  attribute(3, 15), attribute(7, 0),        attribute(7, 15),
    attribute(7, 1),   attribute(2, 15), attribute(10, 0), attribute(0, 8),
};

// Three levels each (0 black, 1 normal, 2 bright): the same screen on a monochrome or
// black-and-white display, with underline and reverse video where colour would be.
constexpr AttributeTable kThreeLevel = {
    attribute(1, 0), attribute(1, 0), attribute(0, 2), attribute(0, 1),       attribute(0, 1),
    attribute(0, 2), attribute(0, 2), attribute(0, 2), attribute(0, 1, true), attribute(1, 0),
    attribute(2, 0), attribute(1, 0), attribute(1, 0), attribute(1, 0),       attribute(1, 0),
    attribute(1, 0), attribute(0, 1), attribute(0, 2), attribute(0, 0),
};

// Turns roles into attributes and int coordinates into the 16-bit arguments of the client. It
// holds references only, so the client and the table must outlive it. Nothing is clipped here, and
// a negative value would wrap to a large unsigned one, so callers pass positions and sizes that
// fit the screen.
struct Painter {
  host::Client& client;
  const AttributeTable& attributes;

  std::uint16_t of(Role role) const { return attributes[static_cast<std::size_t>(role)]; }

  // Writes UTF-8 text as the PC's characters; returns the column after it.
  int text(int col, int row, std::string_view utf8, Role role) const {
    const std::string codes = cp437_from_utf8(utf8);
    client.write_text(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row), codes,
                      of(role));
    // Counts converted characters, one byte per cell, and not UTF-8 bytes; callers chain their
    // next piece of text from this column.
    return col + static_cast<int>(codes.size());
  }
  // Only the first converted character is used, so the string must hold at least one. It is passed
  // as UTF-8 text because a box-drawing character takes three bytes there but a single code after
  // conversion.
  void fill(int col, int row, int width, int height, std::string_view utf8, Role role) const {
    const std::string code = cp437_from_utf8(utf8);
    client.fill_rect(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row),
                     static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                     static_cast<std::uint8_t>(code.front()), of(role));
  }
  // Changes the attributes alone, which lets the selection and the shadow be laid over text that
  // is already drawn.
  void recolour(int col, int row, int width, int height, Role role) const {
    client.set_rect_attr(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row),
                         static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                         of(role));
  }

  // A double-line frame with a title centred in its top edge; the inside is filled.
  void frame(int col, int row, int width, int height, std::string_view title, Role border,
             Role inside, Role title_role) const {
    // Width and height must be at least 2, since the inside and the edges are sized by subtracting
    // 2.
    fill(col + 1, row + 1, width - 2, height - 2, " ", inside);
    fill(col, row, 1, 1, "╔", border);
    fill(col + 1, row, width - 2, 1, "═", border);
    fill(col + width - 1, row, 1, 1, "╗", border);
    fill(col, row + 1, 1, height - 2, "║", border);
    fill(col + width - 1, row + 1, 1, height - 2, "║", border);
    fill(col, row + height - 1, 1, 1, "╚", border);
    fill(col + 1, row + height - 1, width - 2, 1, "═", border);
    fill(col + width - 1, row + height - 1, 1, 1, "╝", border);
    // The title goes on last because the top edge would overwrite it. In an 80-column frame the 11
    // characters of " NOTES.TXT " start at column (80 - 11) / 2 = 34.
    const int title_width = static_cast<int>(cp437_from_utf8(title).size());
    text(col + (width - title_width) / 2, row, title, title_role);
  }
};

const AttributeTable& table_for(const DemoDisplay& display) {
  // Bits 8-11 of the limits hold the highest foreground value, in the same place as the foreground
  // of an attribute. A value of 15 selects the sixteen-colour table and anything lower the
  // three-level one, including the 0 of a default DemoDisplay.
  const unsigned foreground_limit = (display.limits >> 8) & 0x0F;
  return foreground_limit >= 15 ? kColour : kThreeLevel;
}

// A run of text in one role. The view does not own its characters; the document below points it at
// string literals, which live as long as the program.
struct Segment {
  std::string_view text;
  Role role;
};
using Line = std::vector<Segment>;

// The document in the work area, one entry per line.
const std::vector<Line>& document() {
  // Built on the first call and kept, so the returned reference stays valid. An empty entry draws
  // nothing and shows the frame's fill as a blank line. kSelectedLine and kCursorLine are indexes
  // into this list, counted from 0, and must follow when lines are inserted or removed above them.
  static const std::vector<Line> lines = {
      {{"Project notes", Role::kHeading}},
      {{"─────────────", Role::kFrame}},
      {{"The driver keeps a ", Role::kWork},
       {"shadow", Role::kEmphasis},
       {" image of the screen and compares it with a", Role::kWork}},
      {{"mirror", Role::kEmphasis},
       {", so only the cells that changed reach video memory.", Role::kWork}},
      {},
      {{"  • ", Role::kBullet},
       {"Logical attributes map onto mono, colour and black-and-white screens.", Role::kWork}},
      {{"  • ", Role::kBullet},
       {"Popup windows save what lies under them and put it back.", Role::kWork}},
      {{"  • ", Role::kBullet},
       {"Keys, the mouse, the palette and the beep share one entry point.", Role::kWork}},
      {},
      {{"┌──────────┬─────────┬──────────┐", Role::kFrame}},
      {{"│", Role::kFrame},
       {" Adapter  ", Role::kHeading},
       {"│", Role::kFrame},
       {" Rows    ", Role::kHeading},
       {"│", Role::kFrame},
       {" Cell     ", Role::kHeading},
       {"│", Role::kFrame}},
      {{"├──────────┼─────────┼──────────┤", Role::kFrame}},
      {{"│ MDA      │ 25      │ 9 x 14   │", Role::kFrame}},
      {{"│ CGA      │ 25      │ 8 x 8    │", Role::kFrame}},
      {{"│ EGA      │ 25, 43  │ 8 x 14   │", Role::kFrame}},
      {{"│ VGA      │ 25 - 50 │ 9 x 16   │", Role::kFrame}},
      {{"└──────────┴─────────┴──────────┘", Role::kFrame}},
      {{"See also: ", Role::kWork}, {"docs/ARCHITECTURE.md", Role::kLink}},
      {{" Unsaved changes ", Role::kWarning}},
  };
  return lines;
}

constexpr int kTextColumn = 2;     // where the document's lines start
constexpr int kFirstTextRow = 2;   // below the menu bar and the frame's top edge
constexpr int kSelectedLine = 15;  // the VGA row of the table
constexpr int kCursorLine = 3;     // the cursor waits at the end of this line

// Gives the width in cells, not bytes: the bullet or a table border counts as one. An empty line
// gives 0.
int line_length(const Line& line) {
  int length = 0;
  for (const Segment& segment : line) {
    length += static_cast<int>(cp437_from_utf8(segment.text).size());
  }
  return length;
}

// The background is filled first, then each item is written as a hotkey letter and its remainder.
// "File" starts at column 1 and ends before column 5; the gap of two puts "Edit" at column 7.
void draw_menu_bar(const Painter& paint, const DemoDisplay& display) {
  paint.fill(0, 0, display.columns, 1, " ", Role::kMenu);
  int col = 1;
  for (std::string_view item : {"File", "Edit", "Search", "View", "Options", "Help"}) {
    paint.text(col, 0, item.substr(0, 1), Role::kMenuHotkey);
    col = paint.text(col + 1, 0, item.substr(1), Role::kMenu) + 2;
  }
  const std::string_view name = "pcscreen demo";
  paint.text(display.columns - static_cast<int>(name.size()) - 1, 0, name, Role::kMenu);
}

void draw_document(const Painter& paint, const DemoDisplay& display) {
  // The last row inside the frame: with 25 rows the status line is row 24, the bottom edge row 23
  // and this row 22.
  const int last_row = display.rows - 3;
  const std::vector<Line>& lines = document();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = kFirstTextRow + static_cast<int>(i);
    // Lines that do not fit are dropped, so they never overwrite the frame's bottom edge or the
    // status line. The 19 lines end at row 20, so a 25-row screen shows them all.
    if (row > last_row) break;
    int col = kTextColumn;
    for (const Segment& segment : lines[i])
      col = paint.text(col, row, segment.text, segment.role);
  }
  // The selected table row is recoloured in place, characters kept.
  const int selected_row = kFirstTextRow + kSelectedLine;
  if (selected_row <= last_row) {
    // Starts one column in and is two cells shorter than the line, which leaves the outer borders
    // in their own colour. The table row is 33 cells wide from column 2, so columns 3 to 33
    // change.
    paint.recolour(kTextColumn + 1, selected_row,
                   line_length(lines[static_cast<std::size_t>(kSelectedLine)]) - 2, 1,
                   Role::kSelection);
  }
}

// Takes the cursor position in screen cells and shows it relative to the document, counted from 1:
// row 5 and column 60 become "Ln 4, Col 59".
void draw_status_line(const Painter& paint, const DemoDisplay& display, int cursor_col,
                      int cursor_row) {
  const int row = display.rows - 1;
  paint.fill(0, row, display.columns, 1, " ", Role::kStatus);
  int col = 1;
  for (auto [key, label] : {std::pair<std::string_view, std::string_view>{"F1", " Help"},
                            {"F2", " Save"},
                            {"F3", " Open"},
                            {"F10", " Menu"}}) {
    col = paint.text(col, row, key, Role::kStatusKey);
    col = paint.text(col, row, label, Role::kStatus) + 2;
  }
  const std::string where = "│ Ln " + std::to_string(cursor_row - kFirstTextRow + 1) + ", Col " +
                            std::to_string(cursor_col - kTextColumn + 1) + " │ " +
                            display_type_name(display.type) + " " +
                            std::to_string(display.columns) + "x" + std::to_string(display.rows);
  // Measured after conversion because each bar is three bytes in UTF-8 but one cell on screen. For
  // "VGA colour 80x25" and the position above, the width is 33 and the text starts at column 46,
  // leaving the last column free.
  const int width = static_cast<int>(cp437_from_utf8(where).size());
  paint.text(display.columns - width - 1, row, where, Role::kStatus);
}

}  // namespace

// The name becomes part of the right-aligned status text, so a longer one moves its start left,
// towards the key labels.
std::string display_type_name(std::uint16_t type) {
  switch (type) {
    case display::DT_MDA:
      return "MDA";
    case display::DT_CGA:
      return "CGA";
    case display::DT_CGA_BW:
      return "CGA b/w";
    case display::DT_EGA_COLOR:
      return "EGA colour";
    case display::DT_EGA_MONO:
      return "EGA mono";
    case display::DT_EGA_BW:
      return "EGA b/w";
    case display::DT_MCGA:
      return "MCGA";
    case display::DT_MCGA_BW:
      return "MCGA b/w";
    case display::DT_VGA_COLOR:
      return "VGA colour";
    case display::DT_VGA_MONO:
      return "VGA mono";
    case display::DT_VGA_BW:
      return "VGA b/w";
    case display::DT_HERCULES:
      return "Hercules";
    case display::DT_MONO_KEEP:
      return "monochrome";
    case display::DT_EGA_CGA_MONITOR:
      return "EGA, CGA monitor";
    default:
      // An unlisted code is shown by its number instead of being treated as an error.
      return "type " + std::to_string(type);
  }
}

// The drawing sits between begin_update and end_update. The frame has to come before the document,
// because it fills the work area and would erase the text.
void draw_application(host::Client& client, const DemoDisplay& display) {
  const Painter paint{client, table_for(display)};
  client.begin_update();
  draw_menu_bar(paint, display);
  paint.frame(0, 1, display.columns, display.rows - 2, " NOTES.TXT ", Role::kFrame, Role::kWork,
              Role::kTitle);
  draw_document(paint, display);
  // The cursor position is derived from the document, so editing that line moves it too. Its 58
  // characters put the cursor at column 2 + 58 = 60, row 2 + 3 = 5.
  const int cursor_row = kFirstTextRow + kCursorLine;
  const int cursor_col =
      kTextColumn + line_length(document()[static_cast<std::size_t>(kCursorLine)]);
  draw_status_line(paint, display, cursor_col, cursor_row);
  client.end_update();
  client.set_cursor(static_cast<std::uint16_t>(cursor_col), static_cast<std::uint16_t>(cursor_row));
}

// The frame is centred without counting the shadow. On 80 x 25 it lands at column 17, row 8; with
// an odd remainder the division rounds down and the spare row falls below. The caller saves and
// draws from this one result, so both cover the same cells.
DialogBox dialog_box(const DemoDisplay& display) {
  DialogBox box;
  box.width = 46;
  box.height = 8;
  box.col = (display.columns - box.width) / 2;
  box.row = (display.rows - box.height) / 2;
  return box;
}

// Writes only inside saved_width() x saved_height() cells from the box's corner; drawing beyond
// them would leave marks that restoring the region cannot remove.
void draw_dialog(host::Client& client, const DemoDisplay& display, const DialogBox& box) {
  const Painter paint{client, table_for(display)};
  client.begin_update();
  paint.frame(box.col, box.row, box.width, box.height, " Save changes? ", Role::kDialogFrame,
              Role::kDialog, Role::kDialogTitle);
  paint.text(box.col + 3, box.row + 2, "NOTES.TXT has changed since it was last", Role::kDialog);
  paint.text(box.col + 3, box.row + 3, "saved. Save the changes before closing?", Role::kDialog);
  int col = box.col + 6;
  // Each label's end column plus a gap of five places the next button: offsets 6, 16 and 25 from
  // the box's left edge.
  col = paint.text(col, box.row + 5, " Yes ", Role::kButtonFocus) + 5;
  col = paint.text(col, box.row + 5, " No ", Role::kButton) + 5;
  paint.text(col, box.row + 5, " Cancel ", Role::kButton);
  // The shadow darkens what lies under it but keeps its characters.
  paint.recolour(box.col + box.width, box.row + 1, 2, box.height, Role::kShadow);
  // The two strips meet at the lower right corner and overlap there in the same attribute. For the
  // box at column 17, row 8, the right strip covers columns 63-64 on rows 9-16 and this one
  // columns 19-64 on row 16, the last saved row.
  paint.recolour(box.col + 2, box.row + box.height, box.width, 1, Role::kShadow);
  client.end_update();
}

}  // namespace pcscreen::frontend
