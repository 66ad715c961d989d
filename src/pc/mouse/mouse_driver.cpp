// SPDX-License-Identifier: MIT
#include "pc/mouse/mouse_driver.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "pc/core/machine_core.hpp"
#include "pc/video/vga.hpp"

namespace pcscreen::pc {

namespace {

// Answers interrupt 33h from state that program calls and injected mouse events share. Every
// change of position goes through place, which clamps and snaps it and calls redraw only when it
// moved; redraw takes the old cursor off the screen before drawing the new one. Button changes
// update the held bits and the per-button records, which functions 5 and 6 report. The screen's
// geometry is read anew for each operation, so a mode change needs no notice to the driver.
constexpr std::uint8_t kMouseVector = 0x33;
constexpr int kUnitsPerCell = 8;
constexpr std::uint16_t kPresent = 0xFFFF;

std::size_t button_index(MouseButton button) {
  switch (button) {
    case MouseButton::kLeft:
      return 0;
    case MouseButton::kRight:
      return 1;
    // The middle button gets the last index, so button_change ignores it on a mouse with two
    // buttons.
    default:
      return 2;
  }
}

}  // namespace

MouseDriver::MouseDriver(MachineCore& core, Vga* vga, int buttons)
    : core_(core), vga_(vga), button_count_(std::max(buttons, 0)) {
  // The routine captures `this`, so the driver has to stay at its address for as long as the
  // interrupt can be called.
  const FarPtr routine = core_.bind_firmware_interrupt(
      "mouse driver", [this](platform::Regs& regs) { service(regs); });
  core_.set_vector(kMouseVector, routine);
  // Loading the driver resets it, as function 0 would.
  platform::Regs ignored;
  if (present()) reset(ignored);
}

MouseScreen MouseDriver::screen() {
  return read_mouse_screen(core_.memory(), vga_ != nullptr);
}

// --- interrupt 33h ---

void MouseDriver::service(platform::Regs& regs) {
  if (!present()) {
    if (regs.ax == 0x0000) regs.bx = 0;  // AX stays 0: no mouse
    return;
  }
  switch (regs.ax) {
    case 0x0000:
    case 0x0021:
      reset(regs);
      break;
    case 0x0001:
      show();
      break;
    case 0x0002:
      hide();
      break;
    case 0x0003:
      ++button_reads_;
      ++position_reads_;
      place(x_, y_);  // the mode may have changed since the last move
      regs.bx = buttons_;
      regs.cx = x_;
      regs.dx = y_;
      break;
    case 0x0004:
      place(static_cast<std::int16_t>(regs.cx), static_cast<std::int16_t>(regs.dx));
      break;
    case 0x0005:
      ++button_reads_;
      report_events(regs, presses_);
      break;
    case 0x0006:
      ++button_reads_;
      report_events(regs, releases_);
      break;
    case 0x0007:
      set_range(x_range_, regs.cx, regs.dx);
      break;
    case 0x0008:
      set_range(y_range_, regs.cx, regs.dx);
      break;
    case 0x0009:
      define_graphics_cursor(regs);
      break;
    case 0x000A:
      define_text_cursor(regs);
      break;
    default:
      break;  // functions this driver does not offer leave the registers alone
  }
}

void MouseDriver::reset(platform::Regs& regs) {
  const MouseScreen s = screen();
  // Erased here because place redraws only after a move: a cursor already at the centre would
  // otherwise stay on screen.
  if (cursor_.drawn()) cursor_.erase(core_.memory(), vga_, s);
  visibility_ = -1;
  // The ranges must be wide open again before place runs, or an old range would hold the cursor
  // away from the centre.
  x_range_ = Range{};
  y_range_ = Range{};
  presses_ = {};
  releases_ = {};
  text_cursor_ = TextCursorMasks{};
  graphics_cursor_ = kDefaultArrowCursor;
  // In an 80x25 text mode (640 by 200 units) this asks for 320,100, which snaps to 320,96.
  place(s.width / 2, s.height / 2);
  regs.ax = kPresent;
  regs.bx = static_cast<std::uint16_t>(button_count_);
}

void MouseDriver::show() {
  if (visibility_ >= 0) return;  // never above 0
  // Hides nest: one hide after a reset takes the counter from -1 to -2, and two shows are then
  // needed to draw the cursor.
  if (++visibility_ == 0) redraw();
}

void MouseDriver::hide() {
  // Only the step down from 0 has a cursor to remove; further hides just count, down to a floor of
  // -8000h.
  if (visibility_ == 0 && cursor_.drawn()) cursor_.erase(core_.memory(), vga_, screen());
  if (visibility_ > -0x8000) --visibility_;
}

void MouseDriver::report_events(platform::Regs& regs, std::array<ButtonEvents, 3>& events) {
  const std::uint16_t which = regs.bx;
  regs.ax = buttons_;
  // BX is the button index, 0 to 2. Any other value reports a count of 0 and leaves CX and DX as
  // they were.
  if (which >= events.size()) {
    regs.bx = 0;
    return;
  }
  ButtonEvents& e = events[which];
  regs.bx = e.count;
  regs.cx = e.x;
  regs.dx = e.y;
  // Only the count is cleared: a second call with no event in between gives 0 with the same
  // coordinates.
  e.count = 0;
}

void MouseDriver::set_range(Range& range, std::uint16_t a, std::uint16_t b) {
  // The limits are signed and may come in either order: 400 and 200 become 200 to 400, and a
  // position of 50 then moves to 200 at once.
  const int low = static_cast<std::int16_t>(a);
  const int high = static_cast<std::int16_t>(b);
  range = Range{std::min(low, high), std::max(low, high)};
  place(x_, y_);
}

void MouseDriver::define_graphics_cursor(const platform::Regs& regs) {
  AddressSpace& memory = core_.memory();
  const FarPtr masks{regs.dx, regs.es};
  GraphicsCursorShape shape;
  // ES:DX points at 16 screen-mask words, with the 16 cursor-mask words following 32 bytes later.
  for (std::size_t i = 0; i < 16; ++i) {
    shape.screen_mask[i] = memory.read16(masks.plus(2 * i).linear());
    shape.cursor_mask[i] = memory.read16(masks.plus(32 + 2 * i).linear());
  }
  shape.hot_x = static_cast<std::int16_t>(regs.bx);
  shape.hot_y = static_cast<std::int16_t>(regs.cx);
  graphics_cursor_ = shape;
  // Reshaping does not move the cursor, so place would not repaint it.
  redraw();
}

void MouseDriver::define_text_cursor(const platform::Regs& regs) {
  if (regs.bx != 0) return;  // the hardware cursor is not offered; the software one stays
  text_cursor_ = TextCursorMasks{regs.cx, regs.dx};
  redraw();
}

// --- position and drawing ---

void MouseDriver::place(int x, int y) {
  const MouseScreen s = screen();
  // The screen is clamped last and wins over the range: with the default range and a width of 640,
  // 40000 becomes 32767, then 639, and the text snap below makes it 632.
  x = std::clamp(std::clamp(x, x_range_.low, x_range_.high), 0, s.width - 1);
  y = std::clamp(std::clamp(y, y_range_.low, y_range_.high), 0, s.height - 1);
  if (s.kind == MouseScreen::Kind::kText) {
    x -= x % kUnitsPerCell;
    y -= y % kUnitsPerCell;
  }
  const bool moved = x != x_ || y != y_;
  x_ = static_cast<std::uint16_t>(x);
  y_ = static_cast<std::uint16_t>(y);
  if (moved) redraw();
}

void MouseDriver::redraw() {
  const MouseScreen s = screen();
  // Drawing saves the background, so the old cursor must be gone first; otherwise its own pixels
  // would be saved and later put back as background.
  if (cursor_.drawn()) cursor_.erase(core_.memory(), vga_, s);
  if (visible()) cursor_.draw(core_.memory(), vga_, s, x_, y_, text_cursor_, graphics_cursor_);
}

// --- the mouse hardware ---

void MouseDriver::move_to(int x, int y) {
  if (present()) place(x, y);
}

namespace {

// A place scaled to virtual units, held inside what an int holds: the mouse cannot leave the
// screen, and `place` clamps to it, however far a front end or a script asks it to go.
int scaled(int value, int factor) {
  // Multiplied in 64 bits: 300,000,000 cells times 8 does not fit a 32-bit int and is held at its
  // maximum.
  const std::int64_t units = std::int64_t{value} * factor;
  return static_cast<int>(std::clamp<std::int64_t>(units, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

void MouseDriver::move_to_cell(int col, int row) {
  move_to(scaled(col, kUnitsPerCell), scaled(row, kUnitsPerCell));
}

void MouseDriver::move_to_pixel(int x, int y) {
  const MouseScreen s = screen();
  // Modes 320 pixels wide count two units per pixel, so pixel 100 becomes 200. Rows are not
  // scaled.
  move_to(s.kind == MouseScreen::Kind::kText ? x : scaled(x, 1 << s.x_shift), y);
}

void MouseDriver::press(MouseButton button) {
  button_change(button, true);
}
void MouseDriver::release(MouseButton button) {
  button_change(button, false);
}

void MouseDriver::button_change(MouseButton button, bool down) {
  const std::size_t index = button_index(button);
  if (!present() || static_cast<int>(index) >= button_count_) return;
  const auto bit = static_cast<std::uint16_t>(button);
  // A repeated press or release changes nothing, so the counts hold real transitions only.
  if (((buttons_ & bit) != 0) == down) return;
  buttons_ = static_cast<std::uint16_t>(down ? (buttons_ | bit) : (buttons_ & ~bit));
  ButtonEvents& e = down ? presses_[index] : releases_[index];
  ++e.count;
  // Each event overwrites the place, so a report gives the count of events but the position of the
  // last one.
  e.x = x_;
  e.y = y_;
}

}  // namespace pcscreen::pc
