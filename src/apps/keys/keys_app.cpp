// SPDX-License-Identifier: MIT
#include "apps/keys/keys_app.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "host/session.hpp"
#include "input/key_codes.hpp"
#include "pcscreen/keys.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen::apps::keys {

namespace {

using namespace pcscreen::input;

// Logical attributes: background in bits 12-15, foreground in bits 8-11.
constexpr std::uint16_t attribute(unsigned background, unsigned foreground) {
  // For example, attribute(1, 15) gives 0x1F00; the low byte stays 0.
  return static_cast<std::uint16_t>((background << 12) | (foreground << 8));
}
// The attributes of each part of the screen: sixteen colours, or three levels (0 black, 1
// normal, 2 bright) on a monochrome or black-and-white display, with reverse video for bars.
struct Attributes {
  std::uint16_t title;
  std::uint16_t body;
  std::uint16_t label;
  std::uint16_t value;
  std::uint16_t heading;
  std::uint16_t status;
};
constexpr Attributes kColour{attribute(1, 15), attribute(0, 7),  attribute(0, 14),
                             attribute(0, 15), attribute(0, 11), attribute(7, 0)};
// Bars use background 1 with foreground 0, and what should stand out in the body uses level 2.
constexpr Attributes kThreeLevel{attribute(1, 0), attribute(0, 1), attribute(0, 2),
                                 attribute(0, 2), attribute(0, 2), attribute(1, 0)};

constexpr int kKeyLine = 2;
constexpr int kMouseLine = 3;
constexpr int kBreakLine = 4;
constexpr int kListHeading = 6;
constexpr int kListTop = 7;
// 'X' - 'A' is 23, which relies on the Alt+letter codes running in alphabetical order, as
// key_code_name() does too.
constexpr std::uint16_t kQuitKey = KEY_ALT_A + ('X' - 'A');

// `digits` is a minimum width filled with zeros: hex(0x1C, 4) gives "001C". A larger value is not
// cut, and the buffer has room for the eight digits of a 32-bit value.
std::string hex(unsigned value, int digits) {
  char buf[12];
  std::snprintf(buf, sizeof buf, "%0*X", digits, value);
  return buf;
}

// Only ever lengthens the text; text() does the cutting at the screen's edge.
std::string padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

// Owns the layout: fixed lines for the last key, the mouse and the breaks, a scrolling list below
// them and a status line at the bottom. The session must outlive it, since it keeps references to
// the session's client and machine.
class KeysScreen {
 public:
  explicit KeysScreen(host::Session& session)
      : client_(session.client()), core_(session.machine()) {}

  void start(std::string_view options) {
    std::string with_mouse(options);
    // Either case of the letter counts as already asking for the mouse, so M is not added twice.
    if (with_mouse.find('M') == std::string::npos && with_mouse.find('m') == std::string::npos)
      with_mouse += 'M';
    client_.init(with_mouse);
    // The size and attributes must be known before the frame is drawn, and the record is read only
    // after init().
    read_size();
    draw_frame();
  }

  // Shows one key: the BIOS word it came as (when there was one) and its KeyCode.
  void show_key(std::optional<std::uint16_t> bios_word, std::uint16_t code) {
    std::string scan = "--";
    std::string character = "--";
    std::string glyph = " ";
    if (bios_word) {
      // The high byte is the scan code and the low byte the character: 0x1E61 shows as 1Eh, 61h
      // and 'a'. Without a word, the dashes stay.
      scan = hex(*bios_word >> 8, 2);
      const auto c = static_cast<std::uint8_t>(*bios_word & 0xFF);
      character = hex(c, 2);
      // E0h with a scan code marks a grey key of the enhanced keyboard, not a character.
      if (c != 0 && !(c == 0xE0 && (*bios_word >> 8) != 0))
        glyph = std::string(1, static_cast<char>(c));
    }
    const std::string line = " Scan code " + scan + "h   Character " + character + "h '" + glyph +
                             "'   KeyCode " + hex(code, 4) + "h  " + key_code_name(code);
    // Padding to the full width clears the rest of a longer line shown before.
    text(0, kKeyLine, padded(line, static_cast<std::size_t>(cols_)), attributes_->value);
    add_to_list("  " + scan + "h   " + character + "h  '" + glyph + "'   " + hex(code, 4) + "h   " +
                key_code_name(code));
  }

  void show_mouse(const MouseState& mouse) {
    std::string line = " Mouse   column " + std::to_string(mouse.column) + "   row " +
                       std::to_string(mouse.row) + "   buttons";
    // Capitals mean pressed. Bit 0 is the left button, bit 1 the right and bit 2 the middle, so a
    // value of 5 shows LEFT MIDDLE right.
    line += (mouse.buttons & 1) != 0 ? " LEFT" : " left";
    line += (mouse.buttons & 4) != 0 ? " MIDDLE" : " middle";
    line += (mouse.buttons & 2) != 0 ? " RIGHT" : " right";
    text(0, kMouseLine, padded(line, static_cast<std::size_t>(cols_)), attributes_->value);
  }

  // Ctrl+C and Ctrl+Break never arrive as keys: the driver's break handler sets the host's
  // break word instead, which the tester counts and clears.
  void show_breaks(host::ReferenceHost& host) {
    if (host.break_flag() == 0) return;
    host.set_break_flag(0);
    // Counts the times the word was found set, so several breaks between two calls add up to one.
    ++breaks_;
    text(0, kBreakLine,
         padded(" Break   Ctrl+C or Ctrl+Break, seen " + std::to_string(breaks_) +
                    (breaks_ == 1 ? " time" : " times"),
                static_cast<std::size_t>(cols_)),
         attributes_->value);
  }

  void finish() { client_.terminate(); }

 private:
  void read_size() {
    // The ScreenInfo record: columns in its second word, rows in its third.
    const FarPtr info = client_.screen_info();
    cols_ = core_.memory().read16(info.plus(2).linear());
    rows_ = core_.memory().read16(info.plus(4).linear());
    // Its fifth word holds the attribute limits: the foreground's in bits 8-11.
    const std::uint16_t limits = core_.memory().read16(info.plus(8).linear());
    // A foreground limit of 15 means all sixteen colours can be shown; anything lower gets the
    // three-level set.
    attributes_ = ((limits >> 8) & 0x0F) >= 15 ? &kColour : &kThreeLevel;
    // Sizes outside the expected range fall back to 80 by 25, so the layout never works with a
    // zero width or height.
    if (cols_ <= 0 || cols_ > 132) cols_ = 80;
    if (rows_ <= 0 || rows_ > 60) rows_ = 25;
  }
  void text(int col, int row, const std::string& codes, std::uint16_t attribute) {
    // Besides skipping what lies off the screen, this keeps `cols_ - col` positive for the cut
    // below.
    if (row >= rows_ || col >= cols_) return;
    const std::string shown = codes.substr(0, static_cast<std::size_t>(cols_ - col));
    client_.write_text(static_cast<std::uint16_t>(col), static_cast<std::uint16_t>(row), shown,
                       attribute);
  }

  void draw_frame() {
    const auto width = static_cast<std::uint16_t>(cols_);
    // The body fill comes first because it covers the whole screen; the title, prompts and status
    // line go on top of it.
    client_.fill_rect(0, 0, width, static_cast<std::uint16_t>(rows_), ' ', attributes_->body);
    client_.fill_rect(0, 0, width, 1, ' ', attributes_->title);
    text(1, 0, "pcscreen keys: a key and mouse tester", attributes_->title);
    // On 80 columns this starts at column 67 and leaves two blank cells at the right edge.
    text(cols_ - 13, 0, "Alt+X quits", attributes_->title);
    text(0, kKeyLine, " Press a key.", attributes_->label);
    text(0, kMouseLine, " Move the mouse, press its buttons.", attributes_->label);
    text(0, kBreakLine, " Ctrl+C and Ctrl+Break (Ctrl+\\) set the break word.", attributes_->label);
    text(0, kListHeading, "  Scan Char       KeyCode", attributes_->heading);
    client_.fill_rect(0, static_cast<std::uint16_t>(rows_ - 1), width, 1, ' ', attributes_->status);
    text(1, rows_ - 1, "Each key: its BIOS word (scan code, character), then the driver's KeyCode",
         attributes_->status);
  }

  void add_to_list(const std::string& line) {
    // The last row belongs to the status line, so the list ends one above it.
    const int bottom = rows_ - 2;
    if (bottom < kListTop) return;
    // With 25 rows the list covers rows 7 to 23, which is 17 lines. The 18th key finds list_used_
    // at 17, scrolls the area up and sets it back to 16, so the new line lands on row 23.
    if (list_used_ > bottom - kListTop) {
      client_.scroll_up(0, kListTop, static_cast<std::uint16_t>(cols_),
                        static_cast<std::uint16_t>(bottom - kListTop + 1), ' ', attributes_->body);
      list_used_ = bottom - kListTop;
    }
    text(0, kListTop + list_used_, padded(line, static_cast<std::size_t>(cols_)),
         attributes_->body);
    ++list_used_;
  }

  host::Client& client_;
  pc::MachineCore& core_;
  int cols_ = 80;
  int rows_ = 25;
  int list_used_ = 0;
  int breaks_ = 0;
  // Points at one of the two constant sets above, so there is nothing to free.
  const Attributes* attributes_ = &kColour;
};

}  // namespace

std::string key_code_name(std::uint16_t code) {
  if (code == KEY_NONE) return "none";
  // Printable characters are quoted so that a blank shows; every other code has the name
  // that key scripts and press_key take.
  if (code >= 0x20 && code < 0x7F) return std::string("'") + static_cast<char>(code) + "'";
  const std::string name = pcscreen::key_name(code);
  if (!name.empty()) return name;
  if (code < 0x20) return "Ctrl+" + std::string(1, static_cast<char>('@' + code));
  return "code " + hex(code, 3) + "h";
}

int run_keys(host::Session& session, std::string_view options) {
  host::Client& client = session.client();
  KeysScreen screen(session);
  screen.start(options);
  std::optional<MouseState> last_mouse;
  for (;;) {
    // Checked on every pass, with or without a key, because a break does not make key_ready() true
    // by itself being a key.
    screen.show_breaks(session.host());
    if (client.key_ready()) {
      // The word at the head of the BIOS buffer is the key the driver is about to take.
      const std::optional<std::uint16_t> word = session.machine().keyboard().next_key();
      const std::uint16_t code = client.get_key();
      screen.show_key(word, code);
      if (code == kQuitKey) break;
      // A key the driver has no code for is worth hearing about.
      if (code == KEY_NONE) client.beep();
      // Waiting keys are worked off before the mouse is looked at again.
      continue;
    }
    const MouseState mouse = client.mouse_state();
    // The first pass without a key always shows the mouse; later ones write the line only when the
    // state differs, not on every turn of the loop.
    if (!last_mouse || mouse != *last_mouse) {
      screen.show_mouse(mouse);
      last_mouse = mouse;
    }
  }
  screen.finish();
  return 0;
}

}  // namespace pcscreen::apps::keys
