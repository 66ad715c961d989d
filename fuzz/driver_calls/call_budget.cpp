// SPDX-License-Identifier: MIT
#include "driver_calls/call_budget.hpp"

#include "input/keyboard.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::fuzz {

namespace {

// Door operations in one timer tick of virtual time (one operation is one step).
constexpr std::uint64_t kTickOperations = 54'926;
// Byte lines of the 640 x 480 graphics screen: 80 bytes on each of 480 lines.
constexpr std::uint64_t kScreenByteLines = 80 * 480;
// Slack for what every call may do besides its own work: a timer tick or two with the blink
// handler, the mouse cursor hidden and shown, the software cursor put out of the way.
constexpr std::uint64_t kSlack = 1'000;

// A refresh of the whole screen: in graphics at most one glyph line (bit mask and write, three
// operations) per screen byte line plus a latch load per run; in text at most a few
// operations per cell, the retrace wait included.
std::uint64_t refresh(const ScreenSize& s) {
  return 3 * kScreenByteLines + 16 * std::uint64_t{s.image_cells} + kSlack;
}

// Moving every cell of the images once (a scroll, a window's exchange, a region).
std::uint64_t cells(const ScreenSize& s) {
  return 8 * std::uint64_t{s.image_cells};
}

// Every pixel of the screen captured, drawn and filled once, by plane rows of a line: a
// register write and a block copy for each, with a handle lock and unlock per chunk.
constexpr std::uint64_t kAllPixels = 3 * 4 * 480 * 6 + 480 * 8;

}  // namespace

std::uint64_t call_budget(std::int16_t code, const ScreenSize& s) {
  switch (code) {
    case FN_TERMINATE:
    case FN_SUSPEND:
      return cells(s) + kSlack;
    case FN_INIT:
      // The Hercules probe watches the status port for five ticks, after waiting at most
      // five more for the tick count to wrap; then the mirror is cleared.
      return 12 * kTickOperations + cells(s) + kSlack;
    case FN_WRITE_TEXT:
    case FN_FILL_RECT:
    case FN_SCROLL_UP:
    case FN_SCROLL_DOWN:
    case FN_SET_RECT_ATTR:
    case FN_END_UPDATE:
    case FN_FLUSH:
    case FN_INVALIDATE:
    case FN_SAVE_REGION:
    case FN_RESTORE_REGION:
    case FN_READ_TEXT:
    case FN_OPEN_WINDOW:
    case FN_LEAVE_GRAPHICS:
      return cells(s) + refresh(s);
    case FN_SWAP_WINDOW:
      // The first swap of a graphics window draws what is pending before it takes the pixels
      // under the window, then every swap draws the window's area: two refreshes at most, each
      // of the whole screen, around the pixels and the exchange of cells.
      return cells(s) + 2 * refresh(s) + kAllPixels;
    case FN_CLOSE_WINDOW:
      return cells(s) + refresh(s) + kAllPixels;
    case FN_DRAW_IMAGE:
      return kAllPixels + kSlack;
    case FN_XOR_BAND:
      return 2 * kScreenByteLines + kSlack;
    case FN_FLUSH_KEYS:
      // An interrupt 16h peek and a read, two operations each, for every key up to the most a
      // BIOS buffer holds (a buffer with broken pointers never runs empty).
      return 4 * std::uint64_t{input::kMostBufferedKeys} + kSlack;
    case FN_BEEP:
      return 30'000 + 800 + kSlack;  // the tone's and the pause's counted port reads
    default:
      return kSlack;  // a fixed amount of work whatever the screen
  }
}

std::uint64_t storm_call_budget(std::int16_t code, const ScreenSize& s) {
  // After every operation the blink handler may run once: a chain, and on every third tick
  // while blinking a toggle of the cursor cell (a read and a write per line, four register
  // writes). The Hercules probe's wait ends sooner in a storm, not later.
  const std::uint64_t handler = 2 + 2 * std::uint64_t{s.cell_lines} + 4;
  return call_budget(code, s) * (1 + handler);
}

}  // namespace pcscreen::fuzz
