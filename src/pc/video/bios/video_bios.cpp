// SPDX-License-Identifier: MIT
#include "pc/video/bios/video_bios.hpp"

#include <algorithm>

#include "pc/video/bios/video_rom.hpp"
#include "pc/video/crtc.hpp"

namespace pcscreen::pc {

using platform::Regs;

namespace {
// Serves the interrupt 10h video functions. install() points the vector at handle(), which picks a
// function by AH and passes results back in the caller's registers. The mode, active page, cursor
// positions and screen size are kept in the BIOS data area and read afresh when needed, so a
// program that changes those bytes changes what later calls do. Text goes straight to video
// memory, while the cursor's shape and place and the start of the visible page are also sent to
// the CRT controller.
constexpr std::uint8_t kVideoVector = 0x10;
constexpr std::uint8_t kGraphicsCharsVector = 0x1F;  // upper half of the 8 x 8 font
constexpr std::uint8_t kFontVector = 0x43;           // the font of the current mode
}  // namespace

VideoBios::VideoBios(MachineCore& core, const MachineConfig& config)
    : core_(core),
      config_(config),
      traits_(traits_of(config.adapter)),
      bios_(core.memory()),
      ports_(core.ports(), bios_) {
  // A configured code wins over the adapter profile's own, and 0 is used when neither gives one.
  display_code_ = config.display_code.value_or(traits_.display_code.value_or(0));
  alternate_code_ = config.alternate_display_code.value_or(0);
}

void VideoBios::install() {
  core_.set_vector(kVideoVector,
                   core_.bind_firmware_interrupt("video BIOS", [this](Regs& r) { handle(r); }));
  if (is_ega_class(traits_.family)) {
    // Vector 1Fh points 1024 bytes into the 8 x 8 font, at glyph 128, so it covers only characters
    // 128 to 255.
    core_.set_vector(kGraphicsCharsVector, VideoRom::font(8).plus(128 * 8));
    core_.set_vector(kFontVector, VideoRom::font(8));
  }
}

// A function that is unknown, or that the adapter family does not offer here, returns with the
// registers untouched.
void VideoBios::handle(Regs& regs) {
  const bool ega = is_ega_class(traits_.family);
  switch (regs.ah()) {
    case 0x00:
      set_mode(regs);
      break;
    case 0x01:
      set_cursor_type(regs.cx);
      break;
    case 0x02:
      set_cursor_position(regs.bh(), regs.dh(), regs.dl());
      break;
    case 0x03: {
      // Each of the 8 pages has one word, row in the high byte and column in the low one; the mask
      // keeps BH inside that table.
      const std::uint16_t pos = bios_.word(
          static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * (regs.bh() & 7)));
      regs.cx = bios_.word(BiosDataArea::kCursorType);
      regs.dx = pos;
      break;
    }
    case 0x05:
      select_page(regs.al());
      break;
    case 0x06:
    case 0x07:
      scroll(regs, regs.ah() == 0x06);
      break;
    case 0x08:
      read_char_attr(regs);
      break;
    case 0x09:
    case 0x0A:
      write_chars(regs, regs.ah() == 0x09);
      break;
    case 0x0C:
      write_pixel(regs);
      break;
    case 0x0D:
      read_pixel(regs);
      break;
    case 0x0E:
      teletype(regs);
      break;
    case 0x0F:
      get_mode(regs);
      break;
    case 0x10:
      if (ega || traits_.family == AdapterFamily::kMcga) palette(regs);
      break;
    case 0x11:
      if (ega) character_generator(regs);
      break;
    // Whether these answer is the profile's (or its configured) choice.
    case 0x12:
      alternate_select(regs);
      break;
    case 0x13:
      if (ega) write_string(regs);
      break;
    case 0x1A:
      display_combination(regs);
      break;
    case 0x1B:
      functionality_state(regs);
      break;
    case 0x1C:
      state(regs);
      break;
    case 0xFE:
      desqview_buffer(regs);
      break;
    default:
      break;
  }
}

// --- geometry ---

std::uint8_t VideoBios::rows() const {
  // The rows byte is used only for EGA-class adapters. It holds one less than the count, so 24
  // means 25 rows.
  if (!is_ega_class(traits_.family)) return 25;
  return static_cast<std::uint8_t>(bios_.byte(BiosDataArea::kRowsMinusOne) + 1);
}

std::uint16_t VideoBios::columns() const {
  return bios_.word(BiosDataArea::kColumns);
}

// Gives the address of a cell's character byte; its attribute follows. The offset wraps within 32
// KB. With 80 columns and a page size of 1000h, page 1, row 2, column 5 is 1000h + (2 * 80 + 5) *
// 2 = 114Ah, so B914Ah in colour. A CRT controller base of 3B4h selects monochrome memory.
std::uint32_t VideoBios::cell_address(std::uint8_t page, std::uint8_t row, std::uint8_t col) const {
  const bool mono = bios_.word(BiosDataArea::kCrtcBase) == 0x3B4;
  const std::uint32_t base = mono ? 0xB0000 : 0xB8000;
  const std::uint32_t page_start =
      static_cast<std::uint32_t>(page) * bios_.word(BiosDataArea::kPageSize);
  return base + ((page_start + (static_cast<std::uint32_t>(row) * columns() + col) * 2) & 0x7FFF);
}

// --- cursor ---

void VideoBios::set_cursor_type(std::uint16_t start_end) {
  // The shape is stored as the caller gave it, before any scaling, so function 03h returns the
  // same value.
  bios_.set_word(BiosDataArea::kCursorType, start_end);
  auto start = static_cast<std::uint8_t>(start_end >> 8);
  auto end = static_cast<std::uint8_t>(start_end & 0xFF);
  const int height = bios_.byte(BiosDataArea::kCharHeight);
  // Scaling applies only to a text mode with cells over 8 lines, with bit 0 of the video control
  // byte clear. The shape must also fit an 8-line cell, be in order and have bits 5 and 6 of the
  // start clear. Any other shape reaches the registers as given.
  const bool emulate = is_ega_class(traits_.family) &&
                       (bios_.byte(BiosDataArea::kVideoControl) & 0x01) == 0 &&
                       current_params().value_or(VideoModeParams{}).text && height > 8 &&
                       (start & 0x60) == 0 && start <= 7 && end <= 7 && start <= end;
  if (emulate) {
    // The shape is given in the lines of an 8-line CGA cell. A cursor reaching the bottom line
    // keeps to the underline line of the taller cell (its height less 2); other lines scale.
    const int h = height;
    const int new_end = end == 7 ? h - 2 : (end + 1) * h / 8 - 1;
    const int new_start = (end == 7 && start >= 6) ? new_end - (7 - start) : start * h / 8;
    start = static_cast<std::uint8_t>(new_start);
    end = static_cast<std::uint8_t>(new_end);
  }
  ports_.crtc(Crtc::kCursorStart, start);
  ports_.crtc(Crtc::kCursorEnd, end);
}

void VideoBios::set_cursor_position(std::uint8_t page, std::uint8_t row, std::uint8_t col) {
  page &= 7;
  bios_.set_word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page),
                 static_cast<std::uint16_t>((row << 8) | col));
  // For a hidden page only the stored position changes; select_page() programs the hardware cursor
  // when that page is shown.
  if (page == bios_.byte(BiosDataArea::kActivePage)) program_cursor_location();
}

void VideoBios::program_cursor_location() {
  const std::uint8_t page = bios_.byte(BiosDataArea::kActivePage) & 7;
  const std::uint16_t pos =
      bios_.word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page));
  // The controller counts cells, not bytes, so the page start is halved. A start of 1000h with row
  // 2, column 5 of 80 gives 800h + 165 = 8A5h.
  const std::uint16_t location = static_cast<std::uint16_t>(
      bios_.word(BiosDataArea::kPageStart) / 2 + (pos >> 8) * columns() + (pos & 0xFF));
  ports_.crtc(Crtc::kCursorHigh, static_cast<std::uint8_t>(location >> 8));
  ports_.crtc(Crtc::kCursorLow, static_cast<std::uint8_t>(location & 0xFF));
}

void VideoBios::select_page(std::uint8_t page) {
  const auto params = current_params();
  // Pages are switched only in text modes; elsewhere the request is ignored, as is a page number
  // out of range.
  if (!params || !params->text) return;
  const std::uint16_t pages =
      static_cast<std::uint16_t>(params->memory_bytes / bios_.word(BiosDataArea::kPageSize));
  // The BIOS data keeps cursors for 8 pages, so a 40-column mode's 16 pages of memory are 8.
  if (page >= std::clamp<std::uint16_t>(pages, 1, 8)) return;
  const std::uint16_t start =
      static_cast<std::uint16_t>(page * bios_.word(BiosDataArea::kPageSize));
  // The active page and its start must be stored before program_cursor_location() runs, because it
  // reads both back to place the cursor.
  bios_.set_byte(BiosDataArea::kActivePage, page);
  bios_.set_word(BiosDataArea::kPageStart, start);
  // The start address registers count words, so the byte offset is halved.
  ports_.crtc(Crtc::kStartHigh, static_cast<std::uint8_t>((start / 2) >> 8));
  ports_.crtc(Crtc::kStartLow, static_cast<std::uint8_t>((start / 2) & 0xFF));
  program_cursor_location();
}

// --- text ---

void VideoBios::scroll(Regs& regs, bool up) {
  const auto params = current_params();
  if (!params) return;
  // The window is limited to the screen.
  const int top = regs.ch();
  const int left = regs.cl();
  // Only the bottom and right edges need clipping. A window that begins off the screen then has
  // top > bottom or left > right and is dropped.
  const int bottom = std::min<int>(regs.dh(), rows() - 1);
  const int right = std::min<int>(regs.dl(), columns() - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // Zero lines, or at least the window's height, blanks the whole window. For rows 5 to 9, AL = 0
  // and AL = 5 both give 5 lines.
  const int lines = (regs.al() == 0 || regs.al() >= height) ? height : regs.al();
  scroll_window(bios_.byte(BiosDataArea::kActivePage),
                ScrollWindow{top, left, bottom, right, lines, up}, regs.bh());
}

void VideoBios::scroll_window(std::uint8_t page, const ScrollWindow& w, std::uint8_t fill) {
  const auto params = current_params();
  if (!params) return;
  // In graphics the fill byte is a colour and the page is not used; in text it is the attribute of
  // the blanks.
  if (!params->text) {
    scroll_pixels(w, fill);
    return;
  }
  const auto [top, left, bottom, right, lines, up] = w;
  const int height = bottom - top + 1;
  const std::uint16_t blank = static_cast<std::uint16_t>((fill << 8) | ' ');
  AddressSpace& mem = core_.memory();
  auto at = [&](int row, int col) {
    return cell_address(page, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
  };
  // Rows are filled starting at the edge the text moves towards, so each source row is read before
  // it is overwritten. Scrolling rows 0 to 4 up by 2 copies 2, 3 and 4 to 0, 1 and 2, then blanks
  // 3 and 4.
  for (int i = 0; i < height; ++i) {
    const int row = up ? top + i : bottom - i;
    const int source = up ? row + lines : row - lines;
    const bool from_window = up ? source <= bottom : source >= top;
    for (int col = left; col <= right; ++col) {
      mem.write16(at(row, col), from_window ? mem.read16(at(source, col)) : blank);
    }
  }
}

void VideoBios::scroll_pixels(const ScrollWindow& w, std::uint8_t colour) {
  // Mode 12h: character rows of 40h:85h lines, one byte of each plane per column. Lines move
  // through the latches (write mode 1); the rows left behind are filled with the colour
  // through set/reset. The graphics controller is left in the mode's rest state.
  const int cell = bios_.word(BiosDataArea::kCharHeight);
  const int stride = columns();
  AddressSpace& mem = core_.memory();
  auto at = [&](int row, int line, int col) {
    return 0xA0000 + static_cast<std::uint32_t>((row * cell + line) * stride + col);
  };
  // All four planes must be enabled for writing, or the copy would move only some of each pixel's
  // colour bits.
  ports_.sequencer(0x02, 0x0F);
  ports_.graphics(0x05, 0x01);
  const int height = w.bottom - w.top + 1;
  for (int i = 0; i < height - w.lines; ++i) {
    const int row = w.up ? w.top + i : w.bottom - i;
    const int source = w.up ? row + w.lines : row - w.lines;
    for (int line = 0; line < cell; ++line) {
      for (int col = w.left; col <= w.right; ++col) {
        // The read is needed for its side effect: it loads the latches with all four planes. In
        // write mode 1 the next write stores those latches and ignores its data byte.
        mem.read8(at(source, line, col));
        mem.write8(at(row, line, col), 0);
      }
    }
  }
  // Filling needs write mode 0, no rotation or logical function and a full bit mask. With
  // set/reset enabled on every plane, the colour's four bits supply the data and the 0 written
  // below is ignored.
  ports_.graphics(0x05, 0x00);
  ports_.graphics(0x03, 0x00);
  ports_.graphics(0x08, 0xFF);
  ports_.graphics(0x00, static_cast<std::uint8_t>(colour & 0x0F));
  ports_.graphics(0x01, 0x0F);
  for (int i = height - w.lines; i < height; ++i) {
    const int row = w.up ? w.top + i : w.bottom - i;
    for (int line = 0; line < cell; ++line) {
      for (int col = w.left; col <= w.right; ++col)
        mem.write8(at(row, line, col), 0);
    }
  }
  // Set/reset has to be switched off again, or later writes by the program would keep drawing this
  // colour instead of their own data.
  ports_.graphics(0x01, 0x00);
  ports_.graphics(0x00, 0x00);
}

void VideoBios::read_char_attr(Regs& regs) {
  const auto params = current_params();
  if (!params) {
    regs.ax = 0;
    return;
  }
  if (!params->text) {
    // The character is recognised by its glyph; a graphics cell has no attribute.
    const std::uint16_t pos = bios_.word(BiosDataArea::kCursorPositions);
    // In graphics the position is that of page 0, whatever BH holds.
    regs.ax = read_graphics_char(static_cast<std::uint8_t>(pos >> 8),
                                 static_cast<std::uint8_t>(pos & 0xFF));
    return;
  }
  const std::uint8_t page = regs.bh() & 7;
  const std::uint16_t pos =
      bios_.word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page));
  // The word read has the layout the caller expects: the character in AL and the attribute in AH.
  regs.ax = core_.memory().read16(
      cell_address(page, static_cast<std::uint8_t>(pos >> 8), static_cast<std::uint8_t>(pos)));
}

void VideoBios::write_chars(Regs& regs, bool with_attribute) {
  const auto params = current_params();
  if (!params) return;
  if (!params->text) {
    // In the graphics mode both functions draw in the colour BL, from the cursor to the end of
    // its row at most, and leave the cursor where it was.
    const std::uint16_t pos = bios_.word(BiosDataArea::kCursorPositions);
    const int row = pos >> 8;
    int col = pos & 0xFF;
    for (std::uint16_t i = 0; i < regs.cx && col < columns(); ++i, ++col)
      draw_graphics_char(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col), regs.al(),
                         regs.bl());
    return;
  }
  const std::uint8_t page = regs.bh() & 7;
  const std::uint16_t pos =
      bios_.word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page));
  // The offset runs on linearly from the cursor, so a long text run continues on the following
  // rows, unlike the graphics case, which stops at the row's end. The stored cursor does not move.
  std::uint32_t offset = (static_cast<std::uint32_t>(pos >> 8) * columns() + (pos & 0xFF)) * 2;
  const std::uint32_t base = cell_address(page, 0, 0);
  AddressSpace& mem = core_.memory();
  for (std::uint16_t i = 0; i < regs.cx; ++i, offset += 2) {
    mem.write8(base + offset, regs.al());
    // Function 0Ah leaves the attributes already on the screen in place.
    if (with_attribute) mem.write8(base + offset + 1, regs.bl());
  }
}

// The active page is used, whatever BH holds.
void VideoBios::teletype(Regs& regs) {
  // In the graphics mode the character is drawn in the colour BL; text keeps the attribute.
  teletype_step(bios_.byte(BiosDataArea::kActivePage), regs.al(), regs.bl(), false);
}

// Writes one character and advances the cursor, working on a local copy of the position that is
// stored once at the end. Control codes only move the cursor, except 07h, which changes neither
// screen nor cursor. A caller can give a page other than the active one; the hardware cursor then
// stays put.
void VideoBios::teletype_step(std::uint8_t page, std::uint8_t code, std::uint8_t colour,
                              bool with_attribute) {
  const auto params = current_params();
  const bool graphics = params && !params->text;
  const std::uint16_t pos =
      bios_.word(static_cast<std::uint16_t>(BiosDataArea::kCursorPositions + 2 * page));
  int row = pos >> 8;
  int col = pos & 0xFF;
  switch (code) {
    case 0x07:
      return;
    case 0x08:
      // Backspace erases nothing and does not go back to the previous row.
      if (col > 0) --col;
      break;
    case 0x0A:
      ++row;
      break;
    case 0x0D:
      col = 0;
      break;
    default:
      if (graphics) {
        draw_graphics_char(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col), code,
                           colour);
      } else {
        const std::uint32_t at =
            cell_address(page, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
        core_.memory().write8(at, code);
        if (with_attribute) core_.memory().write8(at + 1, colour);
      }
      // After column 79 of 80 the cursor goes to column 0 of the next row at once, which on the
      // bottom row scrolls the screen before another character arrives.
      if (++col >= columns()) {
        col = 0;
        ++row;
      }
      break;
  }
  if (row >= rows()) {
    // The row is pulled back first so that the attribute is read from the bottom row, at the
    // cursor's new column. It must also be read before the scroll moves that row up.
    row = rows() - 1;
    // Text scrolls in the attribute of the cell at the cursor; graphics in colour 0.
    const std::uint8_t attr =
        graphics ? 0
                 : core_.memory().read8(cell_address(page, static_cast<std::uint8_t>(row),
                                                     static_cast<std::uint8_t>(col)) +
                                        1);
    scroll_window(page, ScrollWindow{0, 0, rows() - 1, columns() - 1, 1, true}, attr);
  }
  set_cursor_position(page, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(col));
}

void VideoBios::get_mode(Regs& regs) {
  // Bit 7 of the video control byte is returned as bit 7 of the mode. Mode 3 with 80 columns gives
  // AX = 5003h, or 5083h when the bit is set.
  const std::uint8_t keep = bios_.byte(BiosDataArea::kVideoControl) & 0x80;
  regs.ax =
      static_cast<std::uint16_t>((columns() << 8) | (bios_.byte(BiosDataArea::kVideoMode) | keep));
  regs.set_bh(bios_.byte(BiosDataArea::kActivePage));
}

// Looks the mode up again on each call from the BIOS data area's mode byte. The result can be
// empty, so callers test it before use.
std::optional<VideoModeParams> VideoBios::current_params() const {
  return video_mode_params(config_.adapter, bios_.byte(BiosDataArea::kVideoMode), text_lines());
}

// This and has_dac() differ by family: the EGA has only the attribute controller, the MCGA only
// the DAC, and the VGA both.
bool VideoBios::has_attribute_controller() const {
  return traits_.family == AdapterFamily::kEga || traits_.family == AdapterFamily::kVga;
}

bool VideoBios::has_dac() const {
  return traits_.family == AdapterFamily::kMcga || traits_.family == AdapterFamily::kVga;
}

}  // namespace pcscreen::pc
