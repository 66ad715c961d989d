// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/display_snapshot.hpp"

#include <algorithm>
#include <cstring>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/paint/text_painter.hpp"
#include "frontend/render/renderer.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::frontend::terminal {
namespace {

bool ega_class(const DisplayHardware& hardware) {
  return pc::is_ega_class(hardware.traits.family) && hardware.vga != nullptr;
}

// These registers stay out of the register key: otherwise each cursor move would force a full read
// through the frame reader. read_fast works out the cursor afresh instead.
bool is_cursor_register(std::size_t index) {
  return index == pc::Crtc::kCursorStart || index == pc::Crtc::kCursorEnd ||
         index == pc::Crtc::kCursorHigh || index == pc::Crtc::kCursorLow;
}

}  // namespace

CursorShape cursor_shape_of(const TextCursor& cursor, int cell_height) {
  if (cursor.first_line > cursor.last_line) return CursorShape::kBlock;
  const int covered = cursor.last_line - cursor.first_line + 1;
  return covered * 2 >= cell_height ? CursorShape::kBlock : CursorShape::kUnderline;
}

// Resolves all 256 attribute bytes to terminal styles in advance, so that cell_of is a table
// lookup. Must run before cells of a new frame are converted.
void DisplayReader::update_styles(const TextFrame& frame) {
  StyleKey key;
  key.colours = frame.colours;
  key.mono_normal = frame.mono_normal;
  key.mono_intense = frame.mono_intense;
  key.blink_enabled = frame.blink_enabled;
  key.monochrome = frame.style == AttributeStyle::kMonochrome;
  key.underline = frame.underline_line >= 0;
  if (key_ && *key_ == key) return;
  key_ = key;
  for (int attribute = 0; attribute < 256; ++attribute) {
    // The attribute is the high byte of a cell; the character is left 0 because only the colours,
    // underline and blink are taken from the result.
    const ScreenCell cell = resolve_cell(frame, static_cast<std::uint16_t>(attribute << 8));
    styles_[static_cast<std::size_t>(attribute)] =
        Style{term_colour(cell.foreground, depth_), term_colour(cell.background, depth_),
              cell.underline, cell.blink};
  }
}

// Splits a cell as text memory holds it: 0x1F41 is character 0x41 in style 0x1F.
TermCell DisplayReader::cell_of(std::uint16_t value) const {
  const Style& style = styles_[value >> 8];
  return make_cell(cp437_to_unicode(static_cast<std::uint8_t>(value & 0xFF)), style.fg, style.bg,
                   style.underline, style.blink);
}

// Flattens the display state into bytes, so that two states can be compared with ==. The parts
// other than the CRTC registers take up to 91 bytes, and the total must fit the 160 of
// RegisterKey, so count again when adding a register.
DisplayReader::RegisterKey DisplayReader::register_key(const pc::Machine& machine) {
  RegisterKey key;
  key.add(static_cast<std::uint8_t>(machine.adapter()));
  const pc::Crtc& crtc = machine.crtc();
  for (std::size_t i = 0; i < pc::Crtc::kRegisters; ++i) {
    if (!is_cursor_register(i)) key.add(crtc.reg(i));
  }
  const std::optional<std::uint8_t> mode = machine.mode_control();
  const std::optional<std::uint8_t> select = machine.colour_select();
  // Presence has its own byte, so a missing register differs from one that holds 0.
  key.add(mode ? 1 : 0);
  key.add(mode.value_or(0));
  key.add(select ? 1 : 0);
  key.add(select.value_or(0));
  if (const pc::Vga* vga = machine.vga()) {
    for (std::size_t i = 0; i <= 0x14; ++i)
      key.add(vga->attribute_register(i));
    for (std::size_t i = 0; i <= 8; ++i)
      key.add(vga->graphics_register(i));
    for (std::size_t i = 0; i <= 4; ++i)
      key.add(vga->sequencer_register(i));
    key.add(vga->misc_output());
    key.add(vga->display_enabled() ? 1 : 0);
    if (vga->has_dac()) {
      key.add(vga->dac_pixel_mask());
      // The resolved colours go in, 48 bytes, so a DAC change that alters one of the 16 attribute
      // colours also changes the key.
      for (std::uint8_t colour = 0; colour < 16; ++colour) {
        const pc::Rgb rgb = vga->rgb_of_attribute_colour(colour);
        key.add(rgb.r);
        key.add(rgb.g);
        key.add(rgb.b);
      }
    }
  }
  return key;
}

// Finds the memory window from the adapter family and the cell geometry from the CRTC and the
// frame. Every window size here is a power of two, which raw_cell and read_fast need for masking
// with size - 1.
DisplayReader::Layout DisplayReader::layout_of(const pc::Machine& machine, const TextFrame& frame) {
  Layout layout;
  const pc::Crtc& crtc = machine.crtc();
  layout.ega_class = pc::is_ega_class(machine.family()) && machine.vga() != nullptr;
  if (!layout.ega_class) {
    const bool mono = machine.family() == pc::AdapterFamily::kMda ||
                      machine.family() == pc::AdapterFamily::kHercules;
    layout.base = mono ? 0xB0000 : 0xB8000;
    layout.size = mono ? 0x1000 : 0x4000;
  } else if (machine.family() == pc::AdapterFamily::kMcga) {
    layout.base = 0xB8000;
    layout.size = 0x8000;
  } else {
    static constexpr std::array<std::uint32_t, 4> kBase = {0xA0000, 0xA0000, 0xB0000, 0xB8000};
    static constexpr std::array<std::uint32_t, 4> kSize = {0x20000, 0x10000, 0x8000, 0x8000};
    // Bits 2-3 of graphics register 6 choose the window: 0x0E gives 3, which is 0xB8000 with 32
    // KB.
    const unsigned map = (machine.vga()->graphics_register(6) >> 2) & 3u;
    layout.base = kBase[map];
    layout.size = kSize[map];
  }
  layout.start = crtc.start_address();
  layout.stride = crtc.row_stride();
  layout.cols = frame.columns;
  layout.rows = frame.rows;
  layout.cell_height = frame.cell_height;
  return layout;
}

// Works out the cursor from the registers alone, for the fast read. read_through_frame compares it
// field by field with the frame reader's cursor.
TextCursor DisplayReader::cursor_of(const pc::Machine& machine, const Layout& layout) {
  const pc::Crtc& crtc = machine.crtc();
  TextCursor cursor;
  const std::uint8_t start = crtc.reg(pc::Crtc::kCursorStart);
  // The 16-bit cast wraps a cursor that lies before the display start to a large position:
  // location 0x10 with start 0x20 gives 0xFFF0. With 80 columns that is far below the last row, so
  // the cursor is hidden.
  int position = static_cast<std::uint16_t>(crtc.cursor_location() - crtc.start_address());
  if (!layout.ega_class) position &= 0x3FFF;
  // A stride of 0 would otherwise divide by zero.
  const int stride = std::max(1, layout.stride);
  cursor.row = position / stride;
  cursor.column = position % stride;
  cursor.first_line = start & 0x1F;
  cursor.last_line = crtc.reg(pc::Crtc::kCursorEnd) & 0x1F;
  // The 6845 turns the cursor off with start bits 5-6 at 01 and wraps a start below the end;
  // the EGA and VGA turn it off with bit 5 and show nothing for a start below the end.
  cursor.wraps = !layout.ega_class;
  const bool enabled = layout.ega_class ? (start & 0x20) == 0 : (start & 0x60) != 0x20;
  // A stride wider than the screen can put the cursor in a column that is not shown.
  cursor.visible = enabled && cursor.column < layout.cols && cursor.row < layout.rows;
  return cursor;
}

// Reads one cell from the window, wrapping at its end: in a 0x4000 byte window, cell 0x2000 is
// byte 0x4000, which masks to 0. The offset is even, so the attribute byte after it is inside too.
std::uint16_t DisplayReader::raw_cell(std::span<const std::uint8_t> window, int col,
                                      int row) const {
  const std::uint32_t cell = layout_.start + static_cast<std::uint32_t>(row * layout_.stride + col);
  const std::uint32_t at = (cell * 2) & (layout_.size - 1);
  return static_cast<std::uint16_t>(window[at] | (window[at + 1] << 8));
}

// Uses layout_.cell_height, so layout_ must already describe the current frame.
void DisplayReader::store_cursor(const TextCursor& cursor, TextSnapshot& out) const {
  // The cursor shows where its scan lines fall inside the cell, or wrap round on a 6845.
  const bool lines_show = cursor.first_line <= cursor.last_line
                              ? cursor.first_line < layout_.cell_height
                              : cursor.wraps;
  out.cursor.visible = cursor.visible && lines_show;
  out.cursor.row = cursor.row;
  out.cursor.col = cursor.column;
  out.cursor.shape = cursor_shape_of(cursor, layout_.cell_height);
}

// The full read: it rebuilds the styles, layout, raw cells and grid, then tests whether read_fast
// may take over for these registers.
bool DisplayReader::read_through_frame(const pc::Machine& machine, TextSnapshot& out) {
  // Cleared first, so that if the screen shows no text the next read_text cannot take the fast
  // path on an old layout.
  registers_.reset();
  const DisplayHardware hardware = display_hardware_of(machine);
  const std::optional<TextFrame> frame =
      ega_class(hardware) ? read_ega_vga_text(hardware) : read_6845_text(hardware);
  if (!frame) return false;
  update_styles(*frame);
  layout_ = layout_of(machine, *frame);

  const auto count =
      static_cast<std::size_t>(frame->columns) * static_cast<std::size_t>(frame->rows);
  // Two bytes a cell, character then attribute, in the order of text memory, so that read_fast can
  // compare whole rows with memcmp.
  raw_.assign(count * 2, 0);
  out.grid = CellGrid(frame->columns, frame->rows, kUnknownCell);
  for (std::size_t i = 0; i < count; ++i) {
    // Cells the frame does not supply become spaces with attribute 0x07.
    const std::uint16_t value = i < frame->cells.size() ? frame->cells[i] : 0x0720;
    raw_[i * 2] = static_cast<std::uint8_t>(value & 0xFF);
    raw_[i * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
    out.grid.cells[i] = cell_of(value);
  }
  out.changed_rows.assign(static_cast<std::size_t>(frame->rows), true);
  out.all_changed = true;
  store_cursor(frame->cursor, out);

  // The fast read must find what the frame reader found, cells and cursor, to be trusted.
  const std::span<const std::uint8_t> window =
      machine.memory().const_span(layout_.base, layout_.size);
  // The limit of 256 columns matches the 512-byte row buffer in read_fast.
  bool agrees = !window.empty() && layout_.stride > 0 && layout_.cols <= layout_.stride &&
                layout_.cols <= 256 && frame->cells.size() >= count;
  for (int row = 0; agrees && row < layout_.rows; ++row) {
    for (int col = 0; agrees && col < layout_.cols; ++col) {
      agrees = raw_cell(window, col, row) ==
               frame->cells[static_cast<std::size_t>(row * layout_.cols + col)];
    }
  }
  const TextCursor mine = cursor_of(machine, layout_);
  agrees = agrees && mine.visible == frame->cursor.visible && mine.row == frame->cursor.row &&
           mine.column == frame->cursor.column && mine.first_line == frame->cursor.first_line &&
           mine.last_line == frame->cursor.last_line && mine.wraps == frame->cursor.wraps;
  // Nothing sets this back to true, so one disagreement ends fast reading for the life of this
  // reader.
  if (!agrees) fast_ok_ = false;
  if (fast_ok_) registers_ = register_key(machine);
  return true;
}

// Relies on read_text having checked that the registers and grid size match the last full read;
// layout_, styles_ and raw_ are used as they stand.
bool DisplayReader::read_fast(const pc::Machine& machine, TextSnapshot& out) {
  const std::span<const std::uint8_t> window =
      machine.memory().const_span(layout_.base, layout_.size);
  if (window.empty()) return false;
  // The size and styles are unchanged here, so the row flags alone tell what is new.
  out.all_changed = false;
  std::array<std::uint8_t, 512> wrapped{};
  const auto cols = static_cast<std::size_t>(layout_.cols);
  for (int row = 0; row < layout_.rows; ++row) {
    std::uint8_t* old = raw_.data() + static_cast<std::size_t>(row) * cols * 2;
    const std::uint32_t first =
        (layout_.start + static_cast<std::uint32_t>(row * layout_.stride)) * 2;
    const std::uint32_t offset = first & (layout_.size - 1);
    const std::uint8_t* now = window.data() + offset;
    // With 80 columns and a 0x4000 byte window, a row at 0x3F80 would end at 0x4020, so it is
    // gathered cell by cell into `wrapped`.
    if (offset + cols * 2 > layout_.size) {  // the row wraps round the end of the window
      for (std::size_t col = 0; col < cols; ++col) {
        const std::uint16_t value = raw_cell(window, static_cast<int>(col), row);
        wrapped[col * 2] = static_cast<std::uint8_t>(value & 0xFF);
        wrapped[col * 2 + 1] = static_cast<std::uint8_t>(value >> 8);
      }
      now = wrapped.data();
    }
    const bool changed = std::memcmp(old, now, cols * 2) != 0;
    out.changed_rows[static_cast<std::size_t>(row)] = changed;
    if (!changed) continue;
    TermCell* cells = out.grid.row(row);
    // Text that scrolled up holds the next row's old cells, not yet overwritten here.
    const std::uint8_t* below = old + cols * 2;
    // Rows must be visited from the top down: row + 1 then still holds its previous bytes and
    // converted cells, which can be copied as they are. The last row has none below it, and the
    // first test keeps the comparison inside raw_.
    if (row + 1 < layout_.rows && std::memcmp(below, now, cols * 2) == 0) {
      std::memcpy(old, below, cols * 2);
      std::copy_n(out.grid.row(row + 1), cols, cells);
      continue;
    }
    for (std::size_t col = 0; col < cols; ++col) {
      // Cells whose two bytes are unchanged keep their converted form.
      if (old[col * 2] == now[col * 2] && old[col * 2 + 1] == now[col * 2 + 1]) continue;
      old[col * 2] = now[col * 2];
      old[col * 2 + 1] = now[col * 2 + 1];
      cells[col] = cell_of(static_cast<std::uint16_t>(now[col * 2] | (now[col * 2 + 1] << 8)));
    }
  }
  // Done on each fast read, because the key that allowed it says nothing about the cursor.
  store_cursor(cursor_of(machine, layout_), out);
  return true;
}

bool DisplayReader::read_text(const pc::Machine& machine, TextSnapshot& out) {
  // The size test catches a snapshot whose grid does not fit layout_. If the key differs or
  // read_fast finds no window, the full read below takes over.
  if (registers_ && out.grid.cols == layout_.cols && out.grid.rows == layout_.rows &&
      *registers_ == register_key(machine) && read_fast(machine, out)) {
    return true;
  }
  return read_through_frame(machine, out);
}

// Compares and records in one pass, so each call moves the baseline: a second call with nothing
// altered in between returns false on an adapter with a Vga.
bool DisplayReader::picture_changed(const pc::Machine& machine) {
  const pc::Vga* vga = machine.vga();
  // Without a Vga there are no planes to compare, so the picture counts as changed each time.
  if (vga == nullptr) return true;
  const RegisterKey key = register_key(machine);
  constexpr std::size_t kOffsets = 0x10000;
  // On the first call there is no key and planes_ is empty, so the answer is true.
  bool changed = !picture_registers_ || !(*picture_registers_ == key) || planes_.size() != kOffsets;
  planes_.resize(kOffsets);
  // No early exit once a change is found: all 65536 offsets must be stored, or the next call would
  // compare with a mix of old and new planes.
  for (std::size_t offset = 0; offset < kOffsets; ++offset) {
    const std::uint32_t now = vga->planes_at(static_cast<std::uint16_t>(offset));
    changed = changed || planes_[offset] != now;
    planes_[offset] = now;
  }
  picture_registers_ = key;
  return changed;
}

RgbImage DisplayReader::read_picture(const pc::Machine& machine) {
  return render_display(display_hardware_of(machine), RenderOptions{.cursor = false}).image;
}

}  // namespace pcscreen::frontend::terminal
