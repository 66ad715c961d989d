// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>
#include <vterm.h>

#include <functional>
#include <memory>
#include <string>

#include "parser_events.hpp"

// Keys, the mouse and pastes as a terminal emulator library encodes them for the program it
// runs (libvterm, the engine of several terminals): the parser reads what it sends as the
// keys and clicks the user made.
namespace pcscreen::frontend::terminal::test {
namespace {

// Lets libvterm encode key presses, mouse actions and pastes, and checks that the parser turns the
// bytes back into the same input. A row's modes are written to the emulator first, since they
// decide how it encodes; then its action runs, the collected output is taken and parse_all reads
// it. The wrapper owns the emulator and gathers its output in a string whose address the callback
// holds, so the object must stay where it was built.
class VtermInput {
 public:
  VtermInput() : vt_(vterm_new(25, 80), vterm_free) {
    vterm_set_utf8(vt_.get(), 1);
    vterm_state_reset(vterm_obtain_state(vt_.get()), 1);  // the modes the keys depend on
    // The C interface takes a plain function pointer, so the lambda captures nothing and gets the
    // string through the user pointer.
    vterm_output_set_callback(
        vt_.get(),
        [](const char* bytes, std::size_t length, void* user) {
          // Appends because one action can produce output more than once, as the press and release
          // of a click do.
          static_cast<std::string*>(user)->append(bytes, length);
        },
        &sent_);
  }
  // What the program inside asks for (modes), as if it had written it to the terminal.
  void program_writes(std::string_view bytes) {
    vterm_input_write(vt_.get(), bytes.data(), bytes.size());
    // Drops whatever the emulator sent in answer to the modes, so that take returns only what the
    // action caused.
    sent_.clear();
  }
  // Leaves the buffer empty, so output is never returned twice.
  std::string take() { return std::exchange(sent_, {}); }
  VTerm* get() { return vt_.get(); }

 private:
  std::unique_ptr<VTerm, void (*)(VTerm*)> vt_;
  std::string sent_;
};

// One user action, the events it should come back as, and the modes the program has set
// beforehand. The action gets the raw emulator handle, so a row can make several calls, as the
// drag and the paste do.
struct VtermRow {
  const char* what;
  std::function<void(VTerm*)> act;
  Events events;
  const char* modes = "";  // written by the program first
};

void PrintTo(const VtermRow& row, std::ostream* os) {
  *os << row.what;
}

// Takes the modifiers as int because combining C enum values with | gives an int in C++; the casts
// turn it back into libvterm's types.
VtermRow key(const char* what, int k, int mods, Events events, const char* modes = "") {
  return {what,
          [k, mods](VTerm* vt) {
            vterm_keyboard_key(vt, static_cast<VTermKey>(k), static_cast<VTermModifier>(mods));
          },
          std::move(events), modes};
}
// The character is a Unicode code point, not a byte: 0xE9 is e acute, which the parser gives as
// the code page byte 0x82.
VtermRow chr(const char* what, std::uint32_t c, int mods, Events events) {
  return {what,
          [c, mods](VTerm* vt) { vterm_keyboard_unichar(vt, c, static_cast<VTermModifier>(mods)); },
          std::move(events)};
}

constexpr int kS = VTERM_MOD_SHIFT;
constexpr int kA = VTERM_MOD_ALT;
constexpr int kC = VTERM_MOD_CTRL;
// Switches the keypad to application mode: key 0 then arrives as KP0, where without it the row
// expects the text "0".
constexpr const char* kAppKeypad = "\x1b=";
// 1002 turns on reports of buttons and of motion while a button is held; 1006 selects the decimal
// "<" form of the reports.
constexpr const char* kSgrMouse = "\x1b[?1002h\x1b[?1006h";

class VtermKeys : public testing::TestWithParam<VtermRow> {};

TEST_P(VtermKeys, AreParsedAsTheKeysPressed) {
  VtermInput vt;
  // Must come before the action, because the modes change the bytes that the same key sends.
  vt.program_writes(GetParam().modes);
  GetParam().act(vt.get());
  const std::string bytes = vt.take();
  // parse_all also flushes, which the Esc row needs: a lone Esc byte is decided only by the
  // timeout.
  EXPECT_EQ(parse_all(bytes), GetParam().events) << GetParam().what << " sent " << escaped(bytes)
                                                 << ", parsed as " << describe(parse_all(bytes));
}

// Ctrl+Space is expected as Ctrl+2, the name the parser gives to a NUL byte.
INSTANTIATE_TEST_SUITE_P(
    Libvterm, VtermKeys,
    testing::Values(
        chr("a", 'a', 0, {T("a")}), chr("A", 'A', kS, {T("A")}), chr("e acute", 0xE9, 0, {T("\x82")}),
        chr("Ctrl+A", 'a', kC, {K("Ctrl+A")}), chr("Ctrl+C", 'c', kC, {K("Ctrl+C")}),
        chr("Ctrl+backslash", '\\', kC, {K("Ctrl+Break")}), chr("Alt+X", 'x', kA, {K("Alt+X")}),
        chr("Alt+1", '1', kA, {K("Alt+1")}), chr("Ctrl+Alt+A", 'a', kC | kA, {K("Ctrl+Alt+A")}),
        chr("Ctrl+1", '1', kC, {K("Ctrl+1")}), chr("Ctrl+Space", ' ', kC, {K("Ctrl+2")}),
        key("Enter", VTERM_KEY_ENTER, 0, {K("Enter")}), key("Tab", VTERM_KEY_TAB, 0, {K("Tab")}),
        key("Shift+Tab", VTERM_KEY_TAB, kS, {K("Shift+Tab")}),
        key("Ctrl+Tab", VTERM_KEY_TAB, kC, {K("Ctrl+Tab")}),
        key("Backspace", VTERM_KEY_BACKSPACE, 0, {K("Backspace")}),
        key("Ctrl+Enter", VTERM_KEY_ENTER, kC, {K("Ctrl+Enter")}),
        key("Esc", VTERM_KEY_ESCAPE, 0, {K("Esc")}),
        key("Up", VTERM_KEY_UP, 0, {K("Up")}), key("Ctrl+Left", VTERM_KEY_LEFT, kC, {K("Ctrl+Left")}),
        key("Shift+Down", VTERM_KEY_DOWN, kS, {K("Shift+Down")}),
        key("Alt+Right", VTERM_KEY_RIGHT, kA, {K("Alt+Right")}),
        key("Up in cursor application mode", VTERM_KEY_UP, 0, {K("Up")}, "\x1b[?1h"),
        key("Home", VTERM_KEY_HOME, 0, {K("Home")}), key("End", VTERM_KEY_END, 0, {K("End")}),
        key("Ctrl+Home", VTERM_KEY_HOME, kC, {K("Ctrl+Home")}),
        key("Ins", VTERM_KEY_INS, 0, {K("Ins")}), key("Del", VTERM_KEY_DEL, 0, {K("Del")}),
        key("PgUp", VTERM_KEY_PAGEUP, 0, {K("PgUp")}),
        key("Ctrl+PgDn", VTERM_KEY_PAGEDOWN, kC, {K("Ctrl+PgDn")}),
        key("F1", VTERM_KEY_FUNCTION(1), 0, {K("F1")}), key("F4", VTERM_KEY_FUNCTION(4), 0, {K("F4")}),
        key("F5", VTERM_KEY_FUNCTION(5), 0, {K("F5")}),
        key("F10", VTERM_KEY_FUNCTION(10), 0, {K("F10")}),
        key("F12", VTERM_KEY_FUNCTION(12), 0, {K("F12")}),
        key("Shift+F1", VTERM_KEY_FUNCTION(1), kS, {K("Shift+F1")}),
        key("Ctrl+F3", VTERM_KEY_FUNCTION(3), kC, {K("Ctrl+F3")}),
        key("Alt+F10", VTERM_KEY_FUNCTION(10), kA, {K("Alt+F10")}),
        key("Ctrl+Shift+F12", VTERM_KEY_FUNCTION(12), kC | kS, {K("Ctrl+Shift+F12")}),
        key("keypad 0", VTERM_KEY_KP_0, 0, {T("0")}),
        key("keypad 0, application mode", VTERM_KEY_KP_0, 0, {K("KP0")}, kAppKeypad),
        key("keypad 9, application mode", VTERM_KEY_KP_9, 0, {K("KP9")}, kAppKeypad),
        key("keypad *, application mode", VTERM_KEY_KP_MULT, 0, {K("KP*")}, kAppKeypad),
        key("keypad +, application mode", VTERM_KEY_KP_PLUS, 0, {K("KP+")}, kAppKeypad),
        key("keypad -, application mode", VTERM_KEY_KP_MINUS, 0, {K("KP-")}, kAppKeypad),
        key("keypad ., application mode", VTERM_KEY_KP_PERIOD, 0, {K("KP.")}, kAppKeypad),
        key("keypad /, application mode", VTERM_KEY_KP_DIVIDE, 0, {K("KP/")}, kAppKeypad),
        key("keypad Enter, application mode", VTERM_KEY_KP_ENTER, 0, {K("KPEnter")}, kAppKeypad),
        VtermRow{"a click",
                 [](VTerm* vt) {
                   // libvterm takes the row before the column, so 4, 9 is Move(9, 4). No button is
                   // held yet, so in this mode the position reaches the parser with the press.
                   vterm_mouse_move(vt, 4, 9, VTERM_MOD_NONE);
                   vterm_mouse_button(vt, 1, true, VTERM_MOD_NONE);
                   vterm_mouse_button(vt, 1, false, VTERM_MOD_NONE);
                 },
                 {Move(9, 4), Press(kLeft), Release(kLeft)}, kSgrMouse},
        VtermRow{"a right-button drag",
                 [](VTerm* vt) {
                   vterm_mouse_move(vt, 0, 0, VTERM_MOD_NONE);
                   // libvterm numbers buttons from 1, so 3 is the right one, which the report
                   // itself codes as 2.
                   vterm_mouse_button(vt, 3, true, VTERM_MOD_NONE);
                   // Reported because the button is down; row 0, column 5 gives Move(5, 0).
                   vterm_mouse_move(vt, 0, 5, VTERM_MOD_NONE);
                   vterm_mouse_button(vt, 3, false, VTERM_MOD_NONE);
                 },
                 {Move(0, 0), Press(kRight), Move(5, 0), Release(kRight)}, kSgrMouse},
        VtermRow{"the wheel",
                 [](VTerm* vt) {
                   vterm_mouse_move(vt, 2, 2, VTERM_MOD_NONE);
                   // Buttons 4 and 5 are the wheel, up as -1 and down as 1. Both reports name the
                   // same cell, so Move comes only once.
                   vterm_mouse_button(vt, 4, true, VTERM_MOD_NONE);
                   vterm_mouse_button(vt, 5, true, VTERM_MOD_NONE);
                 },
                 {Move(2, 2), W(-1), W(1)}, kSgrMouse},
        VtermRow{"a bracketed paste",
                 [](VTerm* vt) {
                   vterm_keyboard_start_paste(vt);
                   vterm_keyboard_unichar(vt, 'h', VTERM_MOD_NONE);
                   vterm_keyboard_key(vt, VTERM_KEY_ENTER, VTERM_MOD_NONE);
                   // Inside the paste the arrow's sequence loses its Esc and is typed as "[" and
                   // "A".
                   vterm_keyboard_key(vt, VTERM_KEY_UP, VTERM_MOD_NONE);
                   vterm_keyboard_end_paste(vt);
                   // The same key after the end marker is Up again, which shows that paste mode
                   // was left.
                   vterm_keyboard_key(vt, VTERM_KEY_UP, VTERM_MOD_NONE);
                 },
                 {T("h"), K("Enter"), T("["), T("A"), K("Up")}, "\x1b[?2004h"}),
    [](const testing::TestParamInfo<VtermRow>& row) { return std::to_string(row.index); });

}  // namespace
}  // namespace pcscreen::frontend::terminal::test
