// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/display_snapshot.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "frontend/render/cp437.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"

namespace pcscreen::frontend::terminal {
namespace {

// The snapshot's cells against the renderer's text screen.
bool same_as_renderer(host::Session& session, const TextSnapshot& snapshot, ColourDepth depth) {
  const ScreenPicture picture = render_display(display_hardware_of(session.machine()));
  // Equal sizes come first, so that both at() calls below stay inside their grids.
  if (!picture.text || picture.text->columns() != snapshot.grid.cols ||
      picture.text->rows() != snapshot.grid.rows) {
    return false;
  }
  for (int row = 0; row < snapshot.grid.rows; ++row) {
    for (int col = 0; col < snapshot.grid.cols; ++col) {
      const ScreenCell& cell = picture.text->at(col, row);
      const TermCell want =
          make_cell(cp437_to_unicode(cell.code), term_colour(cell.foreground, depth),
                    term_colour(cell.background, depth), cell.underline, cell.blink);
      if (!(snapshot.grid.at(col, row) == want)) return false;
    }
  }
  return true;
}

class StraightRead : public testing::TestWithParam<pc::Adapter> {};

// Text memory read straight gives the frame reader's cells on every adapter, after changes
// to the cells, the start address and the palette, and marks only the rows that changed.
TEST_P(StraightRead, AgreesWithTheFrameReaderAndMarksChangedRows) {
  host::Session session(pc::MachineConfig::profile(GetParam()));
  ASSERT_EQ(session.client().init(""), 0);
  DisplayReader reader(ColourDepth::kTrueColour);
  TextSnapshot snapshot;
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  // The first read has nothing earlier to compare with, so the whole screen counts as changed.
  EXPECT_TRUE(snapshot.all_changed);

  session.client().write_text(3, 7, "row seven", 0x1E00);
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  EXPECT_FALSE(snapshot.all_changed);
  for (int row = 0; row < snapshot.grid.rows; ++row) {
    EXPECT_EQ(snapshot.row_changed(row), row == 7) << row;
  }
  EXPECT_TRUE(same_as_renderer(session, snapshot, ColourDepth::kTrueColour));

  // A scroll moves the written row and frees one at the bottom; here only the cells are checked,
  // not the marks.
  session.client().scroll_up(0, 0, 80, static_cast<std::uint16_t>(snapshot.grid.rows), ' ', 0x1700);
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  EXPECT_TRUE(same_as_renderer(session, snapshot, ColourDepth::kTrueColour));
  // Agreement alone would not tell which way the cells were read; this ties it to the straight
  // one.
  EXPECT_TRUE(reader.reads_memory_straight());
}

INSTANTIATE_TEST_SUITE_P(Adapters, StraightRead,
                         testing::Values(pc::Adapter::kMda, pc::Adapter::kHercules,
                                         pc::Adapter::kCga, pc::Adapter::kEgaColour,
                                         pc::Adapter::kEgaMono, pc::Adapter::kMcgaColour,
                                         pc::Adapter::kVgaColour, pc::Adapter::kVgaMono));

// A register change between two reads that moves or recolours the text without touching text
// memory: the second read must see it, on every adapter the change applies to.
struct RegisterChange {
  const char* what;
  pc::Adapter adapter;
  std::function<void(pc::Machine&)> change;
  std::function<void(pc::Machine&)> before = nullptr;  // done before the first read
};

void PrintTo(const RegisterChange& c, std::ostream* os) {
  *os << c.what;
}

std::uint16_t crtc_port(pc::Machine& m) {
  return m.bios_word(0x63);
}

void crtc_write(pc::Machine& m, std::uint8_t index, std::uint8_t value) {
  m.out(crtc_port(m), index);
  m.out(static_cast<std::uint16_t>(crtc_port(m) + 1), value);
}

// The CRTC shows the text from the second row on, as a hardware scroll does.
void start_one_row_on(pc::Machine& m) {
  crtc_write(m, 0x0C, 0);
  crtc_write(m, 0x0D, static_cast<std::uint8_t>(m.text_columns()));
}

// The CRTC's underline row moved into the cell (shown on the monochrome EGA and VGA).
void underline_at_line(pc::Machine& m, std::uint8_t line) {
  crtc_write(m, 0x14, line);
}

// Blink turned over: bit 5 of the 6845 cards' mode control, bit 3 of the attribute
// controller's.
void blink_turned_over(pc::Machine& m) {
  if (const pc::Vga* vga = m.vga(); vga != nullptr && !m.mode_control()) {
    const std::uint8_t mode = vga->attribute_register(0x10);
    m.in(static_cast<std::uint16_t>(crtc_port(m) + 6));  // the flip-flop to the index
    m.out(0x3C0, 0x30);                                  // mode control, picture kept on
    m.out(0x3C0, static_cast<std::uint8_t>(mode ^ 0x08));
    return;
  }
  const std::uint16_t port = crtc_port(m) == 0x3B4 ? 0x3B8 : 0x3D8;
  m.out(port, static_cast<std::uint8_t>(*m.mode_control() ^ 0x20));
}

// Colour 1 of the attribute controller's palette made bright white.
void palette_one_white(pc::Machine& m) {
  m.in(static_cast<std::uint16_t>(crtc_port(m) + 6));
  m.out(0x3C0, 0x01);
  m.out(0x3C0, 0x3F);
  m.out(0x3C0, 0x20);  // the picture back on
}

class RegisterChangeRead : public testing::TestWithParam<RegisterChange> {};

TEST_P(RegisterChangeRead, SeesTheChangeLikeTheFrameReader) {
  const RegisterChange& c = GetParam();
  host::Session session(pc::MachineConfig::profile(c.adapter));
  ASSERT_EQ(session.client().init(""), 0);
  // Rows that differ, in attributes that blink, and underline on the monochrome cards, put
  // straight into text memory so that the driver's attribute mapping plays no part.
  pc::Machine& m = session.machine();
  if (c.before) c.before(m);
  const std::uint32_t base = crtc_port(m) == 0x3B4 ? 0xB0000 : 0xB8000;
  const std::uint8_t attributes[] = {0x91, 0x1E, 0x89, 0x01};
  for (std::uint32_t row = 0; row < 4; ++row) {
    for (std::uint32_t col = 0; col < 8; ++col) {
      const auto code = static_cast<std::uint8_t>('a' + row * 8 + col);
      m.memory().write16(base + 2 * (row * static_cast<std::uint32_t>(m.text_columns()) + col),
                         static_cast<std::uint16_t>(attributes[row] << 8 | code));
    }
  }
  DisplayReader reader(ColourDepth::kTrueColour);
  TextSnapshot snapshot;
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  ASSERT_TRUE(same_as_renderer(session, snapshot, ColourDepth::kTrueColour));
  const TextSnapshot before = snapshot;

  c.change(session.machine());
  ASSERT_TRUE(reader.read_text(session.machine(), snapshot));
  EXPECT_FALSE(snapshot.grid.cells == before.grid.cells) << "the change shows nothing different";
  EXPECT_TRUE(same_as_renderer(session, snapshot, ColourDepth::kTrueColour));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RegisterChangeRead,
    testing::Values(
        RegisterChange{"mda_start_address", pc::Adapter::kMda, start_one_row_on},
        RegisterChange{"hercules_start_address", pc::Adapter::kHercules, start_one_row_on},
        RegisterChange{"cga_start_address", pc::Adapter::kCga, start_one_row_on},
        RegisterChange{"ega_start_address", pc::Adapter::kEgaColour, start_one_row_on},
        RegisterChange{"mcga_start_address", pc::Adapter::kMcgaColour, start_one_row_on},
        RegisterChange{"vga_start_address", pc::Adapter::kVgaColour, start_one_row_on},
        RegisterChange{"vga_mono_start_address", pc::Adapter::kVgaMono, start_one_row_on},
        RegisterChange{"ega_mono_underline_row", pc::Adapter::kEgaMono,
                       [](pc::Machine& m) { underline_at_line(m, 0x1F); }},
        RegisterChange{"vga_mono_underline_row", pc::Adapter::kVgaMono,
                       [](pc::Machine& m) { underline_at_line(m, 0x1F); }},
        // From no underline to one on the cell's top line, and back.
        RegisterChange{"ega_mono_underline_onto_line_0", pc::Adapter::kEgaMono,
                       [](pc::Machine& m) { underline_at_line(m, 0); },
                       [](pc::Machine& m) { underline_at_line(m, 0x1F); }},
        RegisterChange{"vga_mono_underline_off_line_0", pc::Adapter::kVgaMono,
                       [](pc::Machine& m) { underline_at_line(m, 0x1F); },
                       [](pc::Machine& m) { underline_at_line(m, 0); }},
        RegisterChange{"mda_blink", pc::Adapter::kMda, blink_turned_over},
        RegisterChange{"hercules_blink", pc::Adapter::kHercules, blink_turned_over},
        RegisterChange{"cga_blink", pc::Adapter::kCga, blink_turned_over},
        RegisterChange{"mcga_blink", pc::Adapter::kMcgaColour, blink_turned_over},
        RegisterChange{"ega_blink", pc::Adapter::kEgaColour, blink_turned_over},
        RegisterChange{"vga_blink", pc::Adapter::kVgaColour, blink_turned_over},
        RegisterChange{"ega_palette", pc::Adapter::kEgaColour, palette_one_white},
        RegisterChange{"vga_palette", pc::Adapter::kVgaColour, palette_one_white}),
    [](const testing::TestParamInfo<RegisterChange>& p) { return std::string(p.param.what); });

TEST(CursorShape, IsABlockWhenItCoversHalfTheCell) {
  struct Case {
    int first;
    int last;
    int height;
    CursorShape shape;
  };
  for (const Case& c :
       {Case{14, 15, 16, CursorShape::kUnderline}, Case{0, 15, 16, CursorShape::kBlock},
        Case{8, 15, 16, CursorShape::kBlock}, Case{9, 15, 16, CursorShape::kUnderline},
        Case{6, 7, 8, CursorShape::kUnderline}, Case{4, 7, 8, CursorShape::kBlock},
        Case{11, 12, 14, CursorShape::kUnderline}, Case{7, 2, 8, CursorShape::kBlock}}) {
    TextCursor cursor;
    cursor.first_line = c.first;
    cursor.last_line = c.last;
    cursor.wraps = c.first > c.last;
    EXPECT_EQ(cursor_shape_of(cursor, c.height), c.shape)
        << c.first << "-" << c.last << " of " << c.height;
  }
}

}  // namespace
}  // namespace pcscreen::frontend::terminal
