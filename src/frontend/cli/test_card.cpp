// SPDX-License-Identifier: MIT
#include "frontend/cli/test_card.hpp"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/render/cp437.hpp"
#include "pc/video/bios/rom_fonts.hpp"
#include "pc/video/vga.hpp"
#include "platform/regs.hpp"

namespace pcscreen::frontend {
namespace {

// Sets up the emulated PC for a test card and draws the card on it. test_card_machine gives the
// configuration, and draw_test_card then picks the text or the planar drawing, so both need the
// same kind. The text card sets blink and palette, writes characters and attributes straight into
// text memory through TextCard and places the cursor last. The planar card is first drawn as one
// colour number per pixel in PlanarCard's own array. Its store step then packs the array into the
// video planes, and palette calls change what two of the colours show.
constexpr std::uint8_t kVideoBios = 0x10;

// Raises interrupt 10h with AX as function and subfunction. Whatever the BIOS hands back in the
// registers is dropped, so this serves calls that set something, not queries.
void video_bios(pc::Machine& machine, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                std::uint16_t dx = 0) {
  platform::Regs regs;
  regs.ax = ax;
  regs.bx = bx;
  regs.cx = cx;
  regs.dx = dx;
  machine.interrupt(kVideoBios, regs);
}

// The CRTC answers at port 3B4h in monochrome modes and at 3D4h in colour modes. TextCard relies
// on this to choose between text memory at B0000h and at B8000h.
bool monochrome_text(const pc::Machine& machine) {
  return machine.crtc().base() == 0x3B4;
}

// --- the text card ---

class TextCard {
 public:
  // Base address and screen size are read once here, so the video mode and row count must be
  // settled before a card is built.
  explicit TextCard(pc::Machine& machine)
      : machine_(machine),
        base_(monochrome_text(machine) ? 0xB0000 : 0xB8000),
        columns_(machine.text_columns()),
        rows_(machine.text_rows()) {}

  void put(int col, int row, std::uint8_t code, std::uint8_t attribute) {
    // Cells off the screen are dropped. Without this, text too long for its row would run on into
    // the next one.
    if (col < 0 || col >= columns_ || row < 0 || row >= rows_) return;
    // Two bytes a cell: on 80 columns, column 4 of row 2 lies at (2 * 80 + 4) * 2 = 328.
    const auto offset = static_cast<std::uint32_t>((row * columns_ + col) * 2);
    // The character is the low byte and the attribute the high one, so 'A' (41h) in attribute 07h
    // is written as 0741h.
    machine_.memory().write16(base_ + offset, static_cast<std::uint16_t>(code | (attribute << 8)));
  }
  // Returns the column after the last character, even when the end was clipped, so that calls can
  // be chained along a row. The text becomes code page 437 first, which makes each character one
  // cell however many UTF-8 bytes it had.
  int text(int col, int row, std::string_view utf8, std::uint8_t attribute) {
    for (char code : cp437_from_utf8(utf8))
      put(col++, row, static_cast<std::uint8_t>(code), attribute);
    return col;
  }
  void fill_row(int row, std::uint8_t attribute) {
    for (int col = 0; col < columns_; ++col)
      put(col, row, ' ', attribute);
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  pc::Machine& machine_;
  std::uint32_t base_;
  int columns_;
  int rows_;
};

std::string hex2(unsigned value) {
  constexpr std::string_view kDigits = "0123456789ABCDEF";
  // Just the low eight bits count: 3Eh gives "3E", and 5 gives "05".
  return {kDigits[(value >> 4) & 0xF], kDigits[value & 0xF]};
}

// Codes 00h-FFh in sixteen rows, side by side so that the line characters join up.
void draw_character_chart(TextCard& card, std::uint8_t label, std::uint8_t body) {
  for (int high = 0; high < 16; ++high) {
    card.text(1, 2 + high, hex2(static_cast<unsigned>(high * 16)), label);
    for (int low = 0; low < 16; ++low) {
      // Code B3h has high 11 and low 3, so it lands in row 13, column 7.
      card.put(4 + low, 2 + high, static_cast<std::uint8_t>(high * 16 + low), body);
    }
  }
}

// Every attribute, background down and foreground across, each cell showing its own value.
void draw_attribute_chart(TextCard& card) {
  for (int background = 0; background < 16; ++background) {
    for (int foreground = 0; foreground < 16; ++foreground) {
      const auto attribute = static_cast<std::uint8_t>(background * 16 + foreground);
      const int col = 23 + foreground * 3;
      // Attribute 1Eh goes to row 3, column 65. The space after the number is drawn in the same
      // attribute, so neighbouring backgrounds meet without a gap.
      card.text(col, 2 + background, hex2(attribute) + " ", attribute);
    }
  }
}

void draw_samples(TextCard& card, bool mono) {
  // Thirteen characters from column 1 return column 14, and the + 1 of the next call leaves one
  // cell blank between samples.
  int col = card.text(1, 19, "Underline 01h", 0x01);
  col = card.text(col + 1, 19, "bright 09h", 0x09);
  col = card.text(col + 1, 19, "normal 07h", 0x07);
  col = card.text(col + 1, 19, "intense 0Fh", 0x0F);
  col = card.text(col + 1, 19, "reverse 70h", 0x70);
  card.text(col + 1, 19, "hidden 00h", 0x00);
  col = card.text(1, 20, "╔═╦═╗ ┌─┬─┐ ╒═╤═╕ ▀▄█▌▐ ░▒▓ ", 0x0F);
  // The label follows the blink setting: draw_text_card turns blinking off just when the display
  // is not monochrome, and bit 7 of F0h and 8Fh then means a bright background.
  col = card.text(col, 20, mono ? "blink on: F0h " : "blink off: F0h ", 0xF0);
  card.text(col + 1, 20, mono ? "8Fh blinks" : "8Fh on grey", 0x8F);
  card.text(1, 21, "╚═╩═╝ └─┴─┘ ╘═╧═╛ ÇüéâäàåçêëèïîìÄÅ αßΓπΣσµτ ±≥≤÷≈°√ⁿ²", 0x07);
  // These twelve characters end at column 12. draw_text_card puts the cursor at row 22, column 14,
  // so moving or lengthening this text means moving the cursor too.
  card.text(1, 22, "Cursor here:", 0x07);
  // The remaining rows of a taller screen, numbered, with a ruler on the last.
  for (int row = 23; row < card.rows() - 1; ++row) {
    card.text(1, row, "row " + std::to_string(row), 0x07);
  }
  // With 25 rows, row 23 is the one numbered row and the ruler takes row 24.
  const int last = card.rows() - 1;
  card.fill_row(last, mono ? 0x70 : 0x1F);
  for (int column = 0; column < card.columns(); ++column) {
    card.put(column, last, static_cast<std::uint8_t>('0' + column % 10), mono ? 0x70 : 0x1F);
  }
}

void draw_text_card(pc::Machine& machine) {
  const bool mono = pc::traits_of(machine.adapter()).mono_display;
  const pc::AdapterFamily family = machine.family();
  if (!mono) {
    // Blink off, so attribute bit 7 gives the bright backgrounds.
    if (pc::is_ega_class(family)) {
      // BL = 0 selects bright backgrounds instead of blinking.
      video_bios(machine, 0x1003, 0x0000);
    } else {
      // The CGA's mode control register is set as a whole, so its other bits must be carried over.
      // With no value known, 29h (80 columns, video on, blink on) becomes 09h.
      machine.out(0x3D8, static_cast<std::uint8_t>(machine.mode_control().value_or(0x29) & ~0x20));
    }
  }
  // The DAC entry takes red from DH (3Fh), green from CH (20h) and blue from CL (0), six bits
  // each.
  if (family == pc::AdapterFamily::kVga && !mono) {
    // Colour 13 (palette value 3Dh) turned orange through its DAC register.
    video_bios(machine, 0x1010, 0x003D, 0x2000, 0x3F00);
  }

  TextCard card(machine);
  // The bar is filled across the whole row before the title, which covers just part of it.
  card.fill_row(0, 0x70);
  const std::string title =
      " pcscreen test card: " + std::string(pc::adapter_name(machine.adapter())) + ", " +
      std::to_string(card.columns()) + " x " + std::to_string(card.rows()) + " ";
  card.text(1, 0, title, 0x70);
  draw_character_chart(card, mono ? 0x0F : 0x0E, 0x07);
  draw_attribute_chart(card);
  draw_samples(card, mono);
  // The cursor: the BIOS's underline shape of the mode, after "Cursor here:".
  video_bios(machine, 0x0200, 0x0000, 0, static_cast<std::uint16_t>((22 << 8) | 14));
}

// --- the planar card ---

class PlanarCard {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;

  PlanarCard() : pixels_(static_cast<std::size_t>(kWidth * kHeight), 0) {}

  void set(int x, int y, std::uint8_t colour) {
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return;
    pixels_[static_cast<std::size_t>(y * kWidth + x)] = colour;
  }
  void fill(int x, int y, int width, int height, std::uint8_t colour) {
    for (int yy = y; yy < y + height; ++yy) {
      for (int xx = x; xx < x + width; ++xx)
        set(xx, yy, colour);
    }
  }
  // Bresenham's algorithm for any slope, with both end points drawn. dy is kept negative so that
  // one error term serves both axes.
  void line(int x0, int y0, int x1, int y1, std::uint8_t colour) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (true) {
      set(x0, y0, colour);
      if (x0 == x1 && y0 == y1) break;
      // Taken once before either step, so x and y may both move for one pixel. From (0,0) to (2,1)
      // this draws (0,0), (1,1) and (2,1).
      const int twice = 2 * error;
      if (twice >= dy) {
        error += dy;
        x0 += sx;
      }
      if (twice <= dx) {
        error += dx;
        y0 += sy;
      }
    }
  }
  void text(int x, int y, std::string_view utf8, std::uint8_t colour) {
    const auto font = pc::rom_font(16);
    for (char code : cp437_from_utf8(utf8)) {
      // Sixteen bytes a glyph, one per line. Without a font nothing is drawn, though x still
      // advances.
      for (int line = 0; line < 16 && !font.empty(); ++line) {
        const std::uint8_t dots =
            font[static_cast<std::size_t>(static_cast<std::uint8_t>(code)) * 16 +
                 static_cast<std::size_t>(line)];
        for (int dot = 0; dot < 8; ++dot) {
          // Unlit dots are left alone, so the text lies over whatever was drawn before.
          if ((dots >> (7 - dot)) & 1) set(x + dot, y + line, colour);
        }
      }
      x += 8;
    }
  }

  // Packs the colour numbers into the four planes, bit 7 of a byte the leftmost pixel.
  void store(pc::Vga& vga) const {
    // 80 bytes by 480 lines are 38400 offsets, which fit in 16 bits. Lines follow each other
    // without gaps, as mode 12h lays them out.
    for (int offset = 0; offset < kWidth / 8 * kHeight; ++offset) {
      std::uint32_t planes = 0;
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint8_t colour = pixels_[static_cast<std::size_t>(offset * 8 + bit)];
        for (unsigned plane = 0; plane < 4; ++plane) {
          // Plane n occupies byte n of the word: colour 5 in the leftmost pixel sets planes 0 and
          // 2, giving 00800080h.
          if ((colour >> plane) & 1u) planes |= (0x80u >> bit) << (8 * plane);
        }
      }
      vga.set_planes_at(static_cast<std::uint16_t>(offset), planes);
    }
  }

 private:
  std::vector<std::uint8_t> pixels_;
};

// The arrow of a mouse pointer: '#' outline in black, '.' body in white.
constexpr std::array<std::string_view, 16> kArrow = {
    "#",        "##",       "#.#",       "#..#",       "#...#",      "#....#",
    "#.....#",  "#......#", "#.......#", "#........#", "#.....####", "#..#..#",
    "#.# #..#", "##  #..#", "#    #..#", "      ##",
};

void draw_planar_card(pc::Machine& machine) {
  PlanarCard card;
  // Sixteen colour bars with their numbers.
  for (int colour = 0; colour < 16; ++colour) {
    card.fill(colour * 40, 0, 40, 200, static_cast<std::uint8_t>(colour));
    // Two 8-dot digits are 16 wide, so an indent of 12 centres them in the 40-dot bar.
    card.text(colour * 40 + 12, 204, hex2(static_cast<unsigned>(colour)), 15);
  }
  // A frame, diagonals and a fan of lines in every colour.
  card.line(0, 240, 639, 240, 7);
  card.line(0, 479, 639, 479, 7);
  card.line(0, 240, 0, 479, 7);
  card.line(639, 240, 639, 479, 7);
  for (int i = 0; i < 16; ++i) {
    // The first line would be colour 0 and vanish into the background, so it takes colour 8.
    card.line(20, 460, 20 + i * 18, 260, static_cast<std::uint8_t>(i == 0 ? 8 : i));
  }
  // A checkerboard of single pixels, which any mistake in bit order would break up.
  for (int y = 260; y < 460; ++y) {
    for (int x = 340; x < 620; ++x) {
      // Even lines store 55h and odd lines AAh in the planes of colour 14.
      if (((x ^ y) & 1) != 0) card.set(x, y, 14);
    }
  }
  card.text(360, 300, "mode 12h, 640 x 480", 15);
  card.text(360, 320, "colour 1 remapped, 14 orange", 15);
  for (std::size_t row = 0; row < kArrow.size(); ++row) {
    for (std::size_t col = 0; col < kArrow[row].size(); ++col) {
      const char dot = kArrow[row][col];
      // Spaces in the arrow's rows are skipped, so the checkerboard shows around its shape.
      if (dot == '#') card.set(500 + static_cast<int>(col), 380 + static_cast<int>(row), 0);
      if (dot == '.') card.set(500 + static_cast<int>(col), 380 + static_cast<int>(row), 15);
    }
  }
  // Nothing reaches video memory before this, so all drawing must come first. It needs an adapter
  // that has planes.
  card.store(*machine.vga());
  // Through the palette and the DAC: colour 1 shows palette value 23h, and colour 14 (palette
  // value 3Eh) is turned orange in the DAC.
  video_bios(machine, 0x1000, 0x2301);
  // BX names DAC register 3Eh, the palette value of colour 14, and not the colour number itself.
  video_bios(machine, 0x1010, 0x003E, 0x2000, 0x3F00);
}

}  // namespace

pc::MachineConfig test_card_machine(pc::Adapter adapter, int rows, TestCardKind kind) {
  pc::MachineConfig config = pc::MachineConfig::profile(adapter);
  if (kind == TestCardKind::kPlanar) {
    // The row count plays no part here, as mode 12h fixes the picture's size.
    config.video_mode = 0x12;
  } else {
    config.text_rows = rows;
  }
  return config;
}

void draw_test_card(pc::Machine& machine, TestCardKind kind) {
  if (kind == TestCardKind::kPlanar) {
    draw_planar_card(machine);
  } else {
    draw_text_card(machine);
  }
}

}  // namespace pcscreen::frontend
