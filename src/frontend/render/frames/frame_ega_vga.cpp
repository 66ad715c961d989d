// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>

#include "frontend/render/frames/frame_reader.hpp"
#include "frontend/render/frames/memory_peek.hpp"
#include "frontend/render/monitor_colours.hpp"
#include "pc/video/bios/rom_fonts.hpp"

namespace pcscreen::frontend {
namespace {

// Reads the screen of an EGA, MCGA or VGA from its registers and memory, as a text frame, a planar
// frame or a blank picture of the right size. Small helpers first answer whether the picture is on
// and whether it is graphics, and read_geometry works out the sizes that all three readers share.
// The MCGA is treated apart throughout, since its mode control register stands in for sequencer
// and graphics controller settings. Colours come from the DAC where there is one and otherwise
// from the EGA palette as the attached monitor shows it.
constexpr std::uint8_t kGraphicsMiscellaneous = 6;
constexpr std::uint8_t kSequencerClocking = 1;
constexpr std::uint8_t kAttributeModeControl = 0x10;
constexpr std::uint8_t kAttributeOverscan = 0x11;
constexpr std::uint8_t kAttributePlaneEnable = 0x12;
// The MCGA's CGA-style mode control register.
constexpr std::uint8_t kMcgaHighResolution = 0x01;
constexpr std::uint8_t kMcgaGraphics = 0x02;
constexpr std::uint8_t kMcgaVideoEnable = 0x08;

Rgb to_rgb(pc::Rgb colour) {
  return {colour.r, colour.g, colour.b};
}

bool is_vga(const DisplayHardware& hardware) {
  return hardware.traits.family == pc::AdapterFamily::kVga;
}
bool is_mcga(const DisplayHardware& hardware) {
  return hardware.traits.family == pc::AdapterFamily::kMcga;
}

// An EGA palette value through the monitor attached to the card.
Rgb ega_monitor_colour(const DisplayHardware& hardware, std::uint8_t palette_value) {
  // The monochrome test comes first, so such a display is never judged by its colour line count.
  if (hardware.traits.mono_display) return ega_mono_display(palette_value);
  if (hardware.traits.colour_text_lines == 200) return ega_cga_monitor(palette_value);
  return ega_colour_display(palette_value);
}

Rgb border_colour(const DisplayHardware& hardware) {
  const pc::Vga& vga = *hardware.vga;
  // With a DAC the overscan colour arrives already resolved. On the EGA the register holds a 6-bit
  // palette value that still has to pass through the monitor.
  if (vga.has_dac()) return to_rgb(vga.overscan_rgb());
  return ega_monitor_colour(hardware, vga.attribute_register(kAttributeOverscan) & 0x3F);
}

// The scan lines the CRTC displays: vertical display end with its overflow bits, plus one.
int displayed_lines(const DisplayHardware& hardware) {
  const pc::Crtc& crtc = hardware.crtc;
  const int overflow = crtc.reg(pc::Crtc::kOverflow);
  // Overflow bit 1 is bit 8 of the line number. For 400 lines the register holds 8Fh and the bit
  // is set: 18Fh is 399, plus one.
  int end = crtc.reg(pc::Crtc::kVerticalDisplayEnd) | ((overflow & 0x02) << 7);
  // Overflow bit 6 is bit 9 of the number. It is left out for the EGA, which has no such bit.
  if (is_vga(hardware) || is_mcga(hardware)) end |= (overflow & 0x40) << 3;
  return end + 1;
}

// The lines of the picture the monitor shows, which the sync polarities of the miscellaneous
// output register select (VGA: 350, 400 or 480; EGA: 350 or 200). Lines beyond the display end
// show the border.
int monitor_lines(const DisplayHardware& hardware) {
  if (is_mcga(hardware)) return 400;  // the MCGA's text modes, the only ones read here
  // Bits 6 and 7 are the horizontal and vertical sync polarities, giving a number from 0 to 3.
  const std::uint8_t polarity = hardware.vga->misc_output() >> 6;
  if (!is_vga(hardware)) return (polarity & 0x02) != 0 ? 350 : 200;
  switch (polarity) {
    case 1:
      return 400;
    case 2:
      return 350;
    case 3:
      return 480;
    default:
      // Polarity 0 names no standard height, so the CRTC's own line count is used.
      return displayed_lines(hardware);
  }
}

struct Geometry {
  // Characters in a text mode, bytes of each plane in a graphics mode.
  int columns;
  int cell_height;
  // Times each line is shown: 2 when the VGA doubles its scan lines.
  int line_repeat;
  int cell_width;
  int dot_width;
  int width;
  // Lines the monitor shows; display_height is the part of them that holds picture, never more
  // than this.
  int height;
  int display_height;
};

Geometry read_geometry(const DisplayHardware& hardware) {
  const pc::Crtc& crtc = hardware.crtc;
  const pc::Vga& vga = *hardware.vga;
  const std::uint8_t max_scan = crtc.reg(pc::Crtc::kMaxScanLine);
  const std::uint8_t clocking = vga.sequencer_register(kSequencerClocking);
  Geometry g{};
  // The register holds the count less one, unlike the 6845's, which is used as it stands.
  g.columns = crtc.reg(pc::Crtc::kHorizontalDisplayed) + 1;
  g.cell_height = (max_scan & 0x1F) + 1;
  // Bit 7 is the VGA's double scan bit, so it is ignored on the other adapters.
  g.line_repeat = is_vga(hardware) && (max_scan & 0x80) != 0 ? 2 : 1;
  if (is_mcga(hardware)) {
    // No sequencer: 8-dot cells, and the mode control register halves the dot clock for
    // 40 columns as on the CGA.
    g.cell_width = 8;
    g.dot_width = (hardware.mode_control.value_or(0) & kMcgaHighResolution) != 0 ? 1 : 2;
  } else {
    // Clocking bit 0 chooses 8-dot cells over 9-dot ones, and bit 3 halves the dot clock, which
    // makes each dot two pixels wide.
    g.cell_width = (clocking & 0x01) != 0 ? 8 : 9;
    g.dot_width = (clocking & 0x08) != 0 ? 2 : 1;
  }
  // Eight dots a column whatever the cell width, as suits graphics. Text with 9-dot cells works
  // out its own width: 80 columns are 640 here and 720 there.
  g.width = g.columns * 8 * g.dot_width;
  g.height = monitor_lines(hardware);
  g.display_height = std::min(displayed_lines(hardware), g.height);
  return g;
}

bool picture_off(const DisplayHardware& hardware) {
  if (is_mcga(hardware)) return (hardware.mode_control.value_or(0) & kMcgaVideoEnable) == 0;
  const pc::Vga& vga = *hardware.vga;
  // Sequencer clocking bit 5 blanks the screen while the rest of the mode stays set.
  const bool screen_off = (vga.sequencer_register(kSequencerClocking) & 0x20) != 0;
  return screen_off || !vga.display_enabled();
}

bool shows_graphics(const DisplayHardware& hardware) {
  if (is_mcga(hardware)) return (hardware.mode_control.value_or(0) & kMcgaGraphics) != 0;
  return (hardware.vga->graphics_register(kGraphicsMiscellaneous) & 0x01) != 0;
}

// Text memory as the graphics controller's memory map field places it.
struct TextWindow {
  std::uint32_t base;
  std::uint32_t size;
};

TextWindow text_window(const DisplayHardware& hardware) {
  if (is_mcga(hardware)) return {0xB8000, 0x8000};
  // Bits 2-3 are the memory map field. Its first two values place text at A0000h, its last two at
  // B0000h and B8000h.
  switch ((hardware.vga->graphics_register(kGraphicsMiscellaneous) >> 2) & 3u) {
    case 0:
      return {0xA0000, 0x20000};
    case 1:
      return {0xA0000, 0x10000};
    case 2:
      return {0xB0000, 0x8000};
    default:
      return {0xB8000, 0x8000};
  }
}

TextCursor read_cursor(const pc::Crtc& crtc, int columns, int rows) {
  TextCursor cursor;
  const std::uint8_t start = crtc.reg(pc::Crtc::kCursorStart);
  // The subtraction wraps at 16 bits, so a cursor before the start address gives a large distance
  // and falls outside the screen, not at a negative position.
  const int position = static_cast<std::uint16_t>(crtc.cursor_location() - crtc.start_address());
  const int stride = std::max(1, crtc.row_stride());
  cursor.row = position / stride;
  cursor.column = position % stride;
  cursor.first_line = start & 0x1F;
  cursor.last_line = crtc.reg(pc::Crtc::kCursorEnd) & 0x1F;
  cursor.wraps = false;  // the EGA and VGA show no cursor when the start is below the end
  cursor.visible = (start & 0x20) == 0 && cursor.column < columns && cursor.row < rows;
  return cursor;
}

}  // namespace

std::array<Rgb, 16> ega_vga_colours(const DisplayHardware& hardware) {
  const pc::Vga& vga = *hardware.vga;
  std::array<Rgb, 16> colours{};
  for (std::uint8_t i = 0; i < 16; ++i) {
    if (vga.has_dac()) {
      colours[i] = to_rgb(vga.rgb_of_attribute_colour(i));
    } else {
      // The plane enable mask is applied before the palette lookup: with planes 0-2 enabled,
      // colour 12 uses the register of colour 4.
      const std::uint8_t enabled = i & (vga.attribute_register(kAttributePlaneEnable) & 0x0F);
      colours[i] = ega_monitor_colour(hardware, vga.attribute_register(enabled) & 0x3F);
    }
  }
  return colours;
}

std::optional<TextFrame> read_ega_vga_text(const DisplayHardware& hardware) {
  // The null test must stay first, because the two helpers after it read through the VGA pointer.
  if (hardware.vga == nullptr || shows_graphics(hardware) || picture_off(hardware)) {
    return std::nullopt;
  }
  const pc::Vga& vga = *hardware.vga;
  const pc::Crtc& crtc = hardware.crtc;
  const Geometry g = read_geometry(hardware);

  TextFrame frame;
  frame.columns = g.columns;
  frame.cell_width = g.cell_width;
  frame.cell_height = g.cell_height;
  frame.dot_width = g.dot_width;
  frame.line_repeat = g.line_repeat;
  frame.width = g.columns * g.cell_width * g.dot_width;
  frame.height = g.height;
  frame.display_height = g.display_height;
  const int row_pixels = g.cell_height * g.line_repeat;
  // Whole rows only; the next line rounds up to take in a row cut off at the bottom. With 350
  // lines and 8-line cells that is 43 rows and 44 painted ones.
  frame.rows = g.display_height / row_pixels;
  const int painted_rows = (g.display_height + row_pixels - 1) / row_pixels;

  // Text is drawn with the ROM font of the height the BIOS data records as loaded.
  const int font_height = peek16(hardware.memory, kBiosData + kBiosCharHeight);
  frame.font = pc::rom_font(font_height);
  frame.glyph_height = font_height;
  if (frame.font.empty()) {
    // When no ROM font has the recorded height, the cell height picks the tallest font that fits,
    // or the 8-line one for cells under 14 lines.
    frame.font = pc::rom_font(g.cell_height >= 16 ? 16 : g.cell_height >= 14 ? 14 : 8);
    // A font has 256 glyphs, so 4096 bytes mean 16 lines each.
    frame.glyph_height = static_cast<int>(frame.font.size() / 256);
  }

  const std::uint8_t mode_control = vga.attribute_register(kAttributeModeControl);
  frame.line_graphics = (mode_control & 0x04) != 0;
  // The MCGA keeps the blink bit in its CGA-style mode control register.
  frame.blink_enabled = is_mcga(hardware) && hardware.mode_control
                            ? (*hardware.mode_control & 0x20) != 0
                            : vga.blink_enabled();
  frame.style = AttributeStyle::kColour;
  frame.colours = ega_vga_colours(hardware);
  frame.border = border_colour(hardware);
  const int underline = crtc.reg(pc::Crtc::kUnderline) & 0x1F;
  // A line number outside the cell means no underline: 1Fh in a 16-line cell gives -1.
  frame.underline_line = underline < g.cell_height ? underline : -1;

  const TextWindow window = text_window(hardware);
  // The cells include the partly visible bottom row, so they can hold one row more than frame.rows
  // says.
  read_text_cells(hardware.memory, window.base, window.size, crtc.start_address(),
                  crtc.row_stride(), g.columns, painted_rows, frame.cells);
  // Tested against the whole rows, so a cursor in the cut-off bottom row counts as not visible.
  frame.cursor = read_cursor(crtc, g.columns, frame.rows);
  return frame;
}

std::optional<PlanarFrame> read_planar_frame(const DisplayHardware& hardware,
                                             std::vector<std::uint32_t> words) {
  // The MCGA is turned away because its graphics memory is not arranged in four planes.
  if (hardware.vga == nullptr || is_mcga(hardware) || !shows_graphics(hardware) ||
      picture_off(hardware)) {
    return std::nullopt;
  }
  const pc::Vga& vga = *hardware.vga;
  const pc::Crtc& crtc = hardware.crtc;
  const Geometry g = read_geometry(hardware);

  PlanarFrame frame;
  // The caller's buffer is taken over, so passing the last frame's words back in can spare a new
  // allocation.
  frame.words = std::move(words);
  frame.width = g.width;
  frame.height = g.height;
  frame.display_height = g.display_height;
  frame.words_per_line = g.columns;
  frame.dot_width = g.dot_width;
  frame.lines_per_memory_line = g.cell_height * g.line_repeat;  // scan lines per memory line
  frame.colours = ega_vga_colours(hardware);
  frame.border = border_colour(hardware);
  const int lines = frame.memory_lines();
  const std::size_t per_line = static_cast<std::size_t>(std::max(g.columns, 0));
  frame.words.resize(static_cast<std::size_t>(std::max(lines, 0)) * per_line);
  const std::uint32_t* planes = vga.plane_words();
  for (int line = 0; line < lines; ++line) {
    // Cut to 16 bits, so a start address near the end of the planes carries on from their
    // beginning.
    const auto offset = static_cast<std::uint16_t>(crtc.start_address() + line * crtc.row_stride());
    std::uint32_t* out = frame.words.data() + static_cast<std::size_t>(line) * per_line;
    // A line that fits is copied in one go. One that runs past the end of the planes is read word
    // by word, with each offset wrapped to the start.
    if (offset + per_line <= pc::VgaPlanes::kPlaneBytes) {
      std::memcpy(out, planes + offset, per_line * sizeof(std::uint32_t));
    } else {
      for (std::size_t i = 0; i < per_line; ++i)
        out[i] = planes[(offset + i) & (pc::VgaPlanes::kPlaneBytes - 1)];
    }
  }
  return frame;
}

RgbImage blank_picture(const DisplayHardware& hardware) {
  if (hardware.vga == nullptr) {
    const bool mono = hardware.traits.family == pc::AdapterFamily::kMda ||
                      hardware.traits.family == pc::AdapterFamily::kHercules;
    // The usual text sizes of these cards: 80 by 25 cells of 9x14 dots, or of 8x8 dots.
    return mono ? RgbImage(720, 350) : RgbImage(640, 200);
  }
  const Geometry g = read_geometry(hardware);
  // At least one pixel each way, even when the registers give a size of zero.
  return RgbImage(std::max(g.width, 1), std::max(g.height, 1));
}

}  // namespace pcscreen::frontend
