// SPDX-License-Identifier: MIT
#include "apps/edit/view/screen.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/session.hpp"
#include "state/screen_info.hpp"

namespace pcscreen::apps::edit {
namespace {

using display::ScreenInfo;

// Wraps the driver's calls for the editor: numbers are narrowed to the driver's 16-bit words, and
// statuses go through check(), which holds the first failure until take_failure() collects it.
// start() must come first, since it fills the facts and finds out whether there is a mouse.
// Windows with pixel planes are counted as they open and close; graphics() rests on that count,
// and so do the pointer's shape and the conversion of mouse rows.
std::uint16_t word(int value) {
  return static_cast<std::uint16_t>(value);
}

// The graphics form of a mouse shape: two 16-word masks, then the hot spot column and row.
constexpr std::size_t kGraphicsShapeBytes = 68;

// The mouse pointer of the graphics mode: an arrow, 16 x 16, hot spot at its tip.
constexpr std::uint16_t kArrowScreenMask[16] = {0x3FFF, 0x1FFF, 0x0FFF, 0x07FF, 0x03FF, 0x01FF,
                                                0x00FF, 0x007F, 0x003F, 0x001F, 0x01FF, 0x10FF,
                                                0x30FF, 0xF87F, 0xF87F, 0xFC3F};
constexpr std::uint16_t kArrowCursorMask[16] = {0x0000, 0x4000, 0x6000, 0x7000, 0x7800, 0x7C00,
                                                0x7E00, 0x7F00, 0x7F80, 0x7C00, 0x6C00, 0x4600,
                                                0x0600, 0x0300, 0x0300, 0x0000};

// Lays the words out low byte first, so 0x3FFF is stored as FF 3F. The screen mask fills bytes 0
// to 31, the cursor mask 32 to 63, and the last four stay zero for the hot spot.
std::vector<std::uint8_t> arrow_shape() {
  std::vector<std::uint8_t> shape(kGraphicsShapeBytes, 0);
  for (int i = 0; i < 16; ++i) {
    shape[2 * i] = static_cast<std::uint8_t>(kArrowScreenMask[i] & 0xFF);
    shape[2 * i + 1] = static_cast<std::uint8_t>(kArrowScreenMask[i] >> 8);
    shape[0x20 + 2 * i] = static_cast<std::uint8_t>(kArrowCursorMask[i] & 0xFF);
    shape[0x20 + 2 * i + 1] = static_cast<std::uint8_t>(kArrowCursorMask[i] >> 8);
  }
  return shape;  // hot spot 0, 0
}

}  // namespace

Screen::Screen(host::Session& session) : session_(session), client_(session.client()) {}

void Screen::check(std::int16_t status, const char* function) {
  // A later failure is dropped while one is waiting, so the user sees the first, which may have
  // caused the others.
  if (status == 0 || failure_) return;
  failure_ = std::string(function) + " failed with status " + std::to_string(status);
}

std::optional<std::string> Screen::take_failure() {
  std::optional<std::string> failure = std::move(failure_);
  // An optional that has been moved from still counts as filled; without the reset, check() and
  // report() would take every later failure for a second one and drop it.
  failure_.reset();
  return failure;
}

// Called again whenever a pixel window opens or closes, as the mode, and with it the rows and the
// cell height, may have changed.
void Screen::read_facts() {
  const FarPtr info = client_.screen_info();
  check(client_.status(), "FN_GET_SCREEN_INFO");
  auto field = [&](std::uint16_t offset) {
    return session_.machine().memory().read16(info.plus(offset).linear());
  };
  facts_.type = field(ScreenInfo::kType);
  facts_.columns = field(ScreenInfo::kColumns);
  facts_.rows = field(ScreenInfo::kRows);
  facts_.graphics_kind = field(ScreenInfo::kGraphicsKind);
  facts_.limits = field(ScreenInfo::kLimits);
  // At least 1, because mouse_row_to_text() divides by it.
  facts_.graphics_cell_height = std::max<int>(1, field(ScreenInfo::kGfxCellHeight));
}

void Screen::start(const std::string& options) {
  const std::int16_t failed_images = client_.init(options);
  if (failed_images != 0) {
    throw DriverStartError("FN_INIT could not obtain " + std::to_string(failed_images) +
                           " of the two screen images");
  }
  pixel_windows_ = 0;
  read_facts();
  // Needs the facts just read: kind 5 counts as graphics by itself, any other kind except 0 only
  // with the letter G in the options.
  started_in_graphics_ =
      facts_.graphics_kind == 5 ||
      (facts_.graphics_kind != 0 && options.find_first_of("Gg") != std::string::npos);
  // The mouse functions answer -1 when there is no mouse: that is how the editor learns it.
  client_.mouse_state();
  // The status is read here without check(), so that a machine without a mouse does not show up as
  // a failure.
  has_mouse_ = client_.status() == 0;
  if (started_in_graphics_) set_pointer_shape();
}

void Screen::set_pointer_shape() {
  // The driver keeps the shape across mode changes; it must be of the form the mode reads.
  if (graphics()) {
    mouse_shape(arrow_shape());
  } else {
    const std::uint8_t cell_itself = 0;  // the cell under the pointer in inverted colours
    mouse_shape({&cell_itself, 1});
  }
}

void Screen::stop() {
  check(client_.terminate(), "FN_TERMINATE");
}

void Screen::suspend() {
  check(client_.suspend(), "FN_SUSPEND");
}

void Screen::write(int col, int row, std::string_view codes, std::uint16_t attribute) {
  if (codes.empty()) return;
  check(client_.write_text(word(col), word(row), codes, attribute), "FN_WRITE_TEXT");
}

void Screen::fill(int col, int row, int width, int height, char code, std::uint16_t attribute) {
  if (width <= 0 || height <= 0) return;
  check(client_.fill_rect(word(col), word(row), word(width), word(height),
                          static_cast<unsigned char>(code), attribute),
        "FN_FILL_RECT");
}

void Screen::set_cursor(int col, int row) {
  check(client_.set_cursor(word(col), word(row)), "FN_SET_CURSOR");
}
void Screen::hide_cursor() {
  check(client_.hide_cursor(), "FN_HIDE_CURSOR");
}
void Screen::begin_update() {
  check(client_.begin_update(), "FN_BEGIN_UPDATE");
}
void Screen::end_update() {
  check(client_.end_update(), "FN_END_UPDATE");
}

std::uint32_t Screen::measure_window(int col, int row, int width, int height, int planes) {
  const std::uint32_t size =
      client_.measure_window(word(col), word(row), word(width), word(height), word(planes));
  check(client_.status(), "FN_MEASURE_WINDOW");
  // open_window() is not told the number of planes and relies on this, so each window must be
  // opened before another is measured.
  measured_planes_ = planes;
  return size;
}

void Screen::open_window(FarPtr record, std::uint16_t attribute) {
  check(client_.open_window(record, attribute), "FN_OPEN_WINDOW");
  // With graphics kind 0 a window is not counted, whatever planes were asked for, and the screen
  // stays in text as far as graphics() tells.
  if (measured_planes_ > 0 && facts_.graphics_kind != 0) {
    // Taken before the count goes up: the pointer's shape is changed only on the step from text to
    // graphics, not for a second pixel window.
    const bool was_graphics = graphics();
    ++pixel_windows_;
    read_facts();
    if (!was_graphics) set_pointer_shape();
  }
}

void Screen::swap_window(FarPtr record) {
  check(client_.swap_window(record), "FN_SWAP_WINDOW");
}

void Screen::close_window(FarPtr record) {
  // The planes come from the record itself, as measured_planes_ may belong to a later window: a
  // text popup opened over a picture leaves it at 0. They are read before the driver closes the
  // window.
  const auto planes =
      session_.machine().memory().read8(record.plus(WindowRecordLayout::kPlanes).linear());
  check(client_.close_window(record), "FN_CLOSE_WINDOW");
  // The count can be 0 here for a window with planes, since open_window() skips it under graphics
  // kind 0; the test keeps it from going negative.
  if (planes > 0 && pixel_windows_ > 0) {
    --pixel_windows_;
    read_facts();
    // Still graphics if the driver was started that way or another pixel window is open; the arrow
    // then stays.
    if (!graphics()) set_pointer_shape();
  }
}

void Screen::draw_image(int col_offset, int row_offset, int stride, int row_limit, FarPtr pixels) {
  check(
      client_.draw_image(word(col_offset), word(row_offset), word(stride), word(row_limit), pixels),
      "FN_DRAW_IMAGE");
}

bool Screen::image_lost() {
  const bool lost = client_.image_lost();
  // The client's status belongs to its latest call, so it is read before any other call is made.
  check(client_.status(), "FN_IMAGE_LOST");
  return lost;
}

std::uint16_t Screen::get_key() {
  const std::uint16_t key = client_.get_key();
  check(client_.status(), "FN_GET_KEY");
  return key;
}

bool Screen::key_ready() {
  const bool ready = client_.key_ready();
  check(client_.status(), "FN_KEY_READY");
  return ready;
}

std::uint16_t Screen::mouse_row_to_text(std::uint16_t row) const {
  if (!graphics()) return row;
  return static_cast<std::uint16_t>(row * 8 / facts_.graphics_cell_height);
}

std::optional<MouseState> Screen::mouse_state() {
  if (!has_mouse_) return std::nullopt;
  MouseState state = client_.mouse_state();
  check(client_.status(), "FN_MOUSE_STATE");
  // Only the row is converted; the column is passed on as the driver gives it.
  state.row = mouse_row_to_text(state.row);
  return state;
}

std::optional<MouseClick> Screen::mouse_click() {
  if (!has_mouse_) return std::nullopt;
  MouseClick click = client_.mouse_click();
  check(client_.status(), "FN_MOUSE_CLICK");
  click.row = mouse_row_to_text(click.row);
  return click;
}

void Screen::mouse_shape(std::span<const std::uint8_t> shape) {
  if (!has_mouse_) return;
  check(client_.mouse_shape(shape), "FN_MOUSE_SHAPE");
}

void Screen::beep() {
  check(client_.beep(), "FN_BEEP");
}

ColourTriple Screen::get_color(int index) {
  const ColourTriple rgb = client_.get_color(word(index));
  check(client_.status(), "FN_GET_COLOR");
  return rgb;
}

void Screen::set_color(int index, const ColourTriple& rgb) {
  check(client_.set_color(word(index), rgb), "FN_SET_COLOR");
}

}  // namespace pcscreen::apps::edit
