// SPDX-License-Identifier: MIT
// The C records must lay out exactly as the driver and the host lay out the bytes in emulated
// memory; the compiler checks each offset against the internal layouts.
#include <cstddef>

#include "input/key_codes.hpp"
#include "input/mouse_shape.hpp"
#include "pcscreen/function_codes.hpp"
#include "pcscreen/pcscreen.h"
#include "pcscreen/records.hpp"
#include "platform/host_services.hpp"
#include "screen/region.hpp"
#include "state/screen_info.hpp"

namespace pcscreen::c_api {
namespace {

// Checks at compile time that the C structs and constants agree with the layouts and codes used
// inside the library; it adds nothing to run. Each struct is compared by size and by member
// offset, the function and key codes by value. A mismatch stops the build at the line that names
// the field or constant. The helper takes ints, so constants of two unrelated types are compared
// as plain numbers.
constexpr bool same(int a, int b) {
  return a == b;
}

using Info = display::ScreenInfo;
// The size is checked as well as the offsets, because a field added at the end or trailing padding
// would leave each offset right and still make the struct too long.
static_assert(sizeof(pcscreen_screen_info) == Info::kSize);
// Session::screen_info reads its fourteen words at literal offsets 0 to 26 and does not use these
// constants, so a change of layout has to be carried over there by hand.
static_assert(offsetof(pcscreen_screen_info, type) == Info::kType);
static_assert(offsetof(pcscreen_screen_info, columns) == Info::kColumns);
static_assert(offsetof(pcscreen_screen_info, rows) == Info::kRows);
static_assert(offsetof(pcscreen_screen_info, graphics_kind) == Info::kGraphicsKind);
static_assert(offsetof(pcscreen_screen_info, limits) == Info::kLimits);
static_assert(offsetof(pcscreen_screen_info, pixel_width) == Info::kPixelWidth);
static_assert(offsetof(pcscreen_screen_info, pixel_height) == Info::kPixelHeight);
static_assert(offsetof(pcscreen_screen_info, cell_width) == Info::kCellWidth);
static_assert(offsetof(pcscreen_screen_info, cell_height) == Info::kCellHeight);
static_assert(offsetof(pcscreen_screen_info, metric_x) == Info::kMetricX);
static_assert(offsetof(pcscreen_screen_info, metric_y) == Info::kMetricY);
static_assert(offsetof(pcscreen_screen_info, gfx_cell_width) == Info::kGfxCellWidth);
static_assert(offsetof(pcscreen_screen_info, gfx_cell_height) == Info::kGfxCellHeight);
static_assert(offsetof(pcscreen_screen_info, planes) == Info::kPlanes);

// column and row occur in this record and in the click record below, but each layout has its own
// constants and may change alone.
static_assert(sizeof(pcscreen_mouse_state_record) == MouseStateRecord::kSize);
static_assert(offsetof(pcscreen_mouse_state_record, column) == MouseStateRecord::kColumn);
static_assert(offsetof(pcscreen_mouse_state_record, row) == MouseStateRecord::kRow);
static_assert(offsetof(pcscreen_mouse_state_record, button_count) ==
              MouseStateRecord::kButtonCount);
static_assert(offsetof(pcscreen_mouse_state_record, buttons) == MouseStateRecord::kButtons);

static_assert(sizeof(pcscreen_mouse_click_record) == MouseClickRecord::kSize);
static_assert(offsetof(pcscreen_mouse_click_record, column) == MouseClickRecord::kColumn);
static_assert(offsetof(pcscreen_mouse_click_record, row) == MouseClickRecord::kRow);
static_assert(offsetof(pcscreen_mouse_click_record, button) == MouseClickRecord::kButton);

// The order of the members is part of the format: with two of them swapped the size would still
// match, and only the offset lines would notice.
static_assert(sizeof(pcscreen_colour_triple) == ColourTriple::kSize);
static_assert(offsetof(pcscreen_colour_triple, red) == ColourTriple::kRed);
static_assert(offsetof(pcscreen_colour_triple, green) == ColourTriple::kGreen);
static_assert(offsetof(pcscreen_colour_triple, blue) == ColourTriple::kBlue);

using Window = WindowRecordLayout;
// Session::far_read_window checks its range against the same kHeaderBytes and reads through the
// same offsets, so the C struct and the C++ reader agree through these constants.
static_assert(sizeof(pcscreen_window_header) == Window::kHeaderBytes);
static_assert(offsetof(pcscreen_window_header, state) == Window::kState);
static_assert(offsetof(pcscreen_window_header, save_bytes) == Window::kSaveBytes);
static_assert(offsetof(pcscreen_window_header, col) == Window::kCol);
static_assert(offsetof(pcscreen_window_header, row) == Window::kRow);
static_assert(offsetof(pcscreen_window_header, width) == Window::kWidth);
static_assert(offsetof(pcscreen_window_header, height) == Window::kHeight);
// far_read_window takes this and the next three fields as single bytes and the fields around them
// as wider values, so a wider type here would shift what follows.
static_assert(offsetof(pcscreen_window_header, planes) == Window::kPlanes);
static_assert(offsetof(pcscreen_window_header, planes_below) == Window::kPlanesBelow);
static_assert(offsetof(pcscreen_window_header, first_swap) == Window::kFirstSwap);
static_assert(offsetof(pcscreen_window_header, fg_not_above_bg) == Window::kFgNotAboveBg);
static_assert(offsetof(pcscreen_window_header, chunk_count) == Window::kChunkCount);
static_assert(offsetof(pcscreen_window_header, rows_per_chunk) == Window::kRowsPerChunk);
// The reader fetches this far pointer as one 32-bit value. If the compiler aligned the member more
// strictly than the record does, padding would move it and this line would fail.
static_assert(offsetof(pcscreen_window_header, prev) == Window::kPrev);
static_assert(same(PCSCREEN_WS_CELLS_ONLY, WS_CELLS_ONLY));
static_assert(same(PCSCREEN_WS_PIXELS_SAVED, WS_PIXELS_SAVED));
static_assert(same(PCSCREEN_WS_PIXELS_LOST, WS_PIXELS_LOST));

using Region = screen::RegionBlockLayout;
// The expected size is the offset at which the cells begin, so padding after height would fail
// here: code that steps over the header must land on the first cell.
static_assert(sizeof(pcscreen_region_header) == Region::kCells);
static_assert(offsetof(pcscreen_region_header, width) == Region::kWidth);
static_assert(offsetof(pcscreen_region_header, height) == Region::kHeight);

using Services = platform::HostServicesLayout;
static_assert(sizeof(pcscreen_host_services) == Services::kSize);
static_assert(offsetof(pcscreen_host_services, alloc) == Services::kAlloc);
static_assert(offsetof(pcscreen_host_services, free) == Services::kFree);
static_assert(offsetof(pcscreen_host_services, break_flag) == Services::kBreakFlag);
// Session::far_write_services stores this as a 16-bit word between 32-bit far pointers. Padding
// inserted to align the pointers after it would be caught by the handle_alloc line.
static_assert(offsetof(pcscreen_host_services, chunk_bytes) == Services::kChunkBytes);
static_assert(offsetof(pcscreen_host_services, handle_alloc) == Services::kHandleAlloc);
static_assert(offsetof(pcscreen_host_services, handle_free) == Services::kHandleFree);
static_assert(offsetof(pcscreen_host_services, handle_lock) == Services::kHandleLock);
static_assert(offsetof(pcscreen_host_services, handle_unlock) == Services::kHandleUnlock);

using Shape = input::MouseShapeLayout;
static_assert(offsetof(pcscreen_mouse_shape_record, screen_mask) == Shape::kMasks);
// The two masks share one block of kMaskBytes, the screen mask in the first half and the cursor
// mask in the second: with 64 bytes the second would start 32 after the first.
static_assert(offsetof(pcscreen_mouse_shape_record, cursor_mask) ==
              Shape::kMasks + Shape::kMaskBytes / 2);
static_assert(offsetof(pcscreen_mouse_shape_record, hot_column) == Shape::kHotColumn);
static_assert(offsetof(pcscreen_mouse_shape_record, hot_row) == Shape::kHotRow);
static_assert(sizeof(pcscreen_mouse_shape_record) == Shape::kGraphicsSize);

// Session::call takes the first word of a frame as the function code, so a C program that builds
// frames from its own constants reaches the right function only while both lists agree. Nothing
// here counts the codes: a new one needs its own line, or a difference goes unnoticed.
static_assert(same(PCSCREEN_FN_TERMINATE, FN_TERMINATE));
static_assert(same(PCSCREEN_FN_SUSPEND, FN_SUSPEND));
static_assert(same(PCSCREEN_FN_INIT, FN_INIT));
static_assert(same(PCSCREEN_FN_GET_SCREEN_INFO, FN_GET_SCREEN_INFO));
static_assert(same(PCSCREEN_FN_SET_CURSOR, FN_SET_CURSOR));
static_assert(same(PCSCREEN_FN_HIDE_CURSOR, FN_HIDE_CURSOR));
static_assert(same(PCSCREEN_FN_BEGIN_UPDATE, FN_BEGIN_UPDATE));
static_assert(same(PCSCREEN_FN_END_UPDATE, FN_END_UPDATE));
static_assert(same(PCSCREEN_FN_FLUSH, FN_FLUSH));
static_assert(same(PCSCREEN_FN_WRITE_TEXT, FN_WRITE_TEXT));
static_assert(same(PCSCREEN_FN_READ_TEXT, FN_READ_TEXT));
static_assert(same(PCSCREEN_FN_FILL_RECT, FN_FILL_RECT));
static_assert(same(PCSCREEN_FN_SCROLL_UP, FN_SCROLL_UP));
static_assert(same(PCSCREEN_FN_SCROLL_DOWN, FN_SCROLL_DOWN));
static_assert(same(PCSCREEN_FN_SET_RECT_ATTR, FN_SET_RECT_ATTR));
static_assert(same(PCSCREEN_FN_MEASURE_WINDOW, FN_MEASURE_WINDOW));
static_assert(same(PCSCREEN_FN_OPEN_WINDOW, FN_OPEN_WINDOW));
static_assert(same(PCSCREEN_FN_SWAP_WINDOW, FN_SWAP_WINDOW));
static_assert(same(PCSCREEN_FN_CLOSE_WINDOW, FN_CLOSE_WINDOW));
static_assert(same(PCSCREEN_FN_BEEP, FN_BEEP));
static_assert(same(PCSCREEN_FN_GET_KEY, FN_GET_KEY));
static_assert(same(PCSCREEN_FN_KEY_READY, FN_KEY_READY));
static_assert(same(PCSCREEN_FN_FLUSH_KEYS, FN_FLUSH_KEYS));
static_assert(same(PCSCREEN_FN_MOUSE_STATE, FN_MOUSE_STATE));
static_assert(same(PCSCREEN_FN_MOUSE_CLICK, FN_MOUSE_CLICK));
static_assert(same(PCSCREEN_FN_MOUSE_MOVE, FN_MOUSE_MOVE));
static_assert(same(PCSCREEN_FN_MOUSE_SHAPE, FN_MOUSE_SHAPE));
static_assert(same(PCSCREEN_FN_INVALIDATE, FN_INVALIDATE));
static_assert(same(PCSCREEN_FN_DRAW_IMAGE, FN_DRAW_IMAGE));
static_assert(same(PCSCREEN_FN_IMAGE_LOST, FN_IMAGE_LOST));
static_assert(same(PCSCREEN_FN_ATTRS_DIFFER, FN_ATTRS_DIFFER));
static_assert(same(PCSCREEN_FN_ATTR_VISIBLE, FN_ATTR_VISIBLE));
static_assert(same(PCSCREEN_FN_ADJUST_ATTR, FN_ADJUST_ATTR));
static_assert(same(PCSCREEN_FN_SAVE_REGION, FN_SAVE_REGION));
static_assert(same(PCSCREEN_FN_RESTORE_REGION, FN_RESTORE_REGION));
static_assert(same(PCSCREEN_FN_XOR_BAND, FN_XOR_BAND));
static_assert(same(PCSCREEN_FN_LEAVE_GRAPHICS, FN_LEAVE_GRAPHICS));
static_assert(same(PCSCREEN_FN_GET_COLOR, FN_GET_COLOR));
static_assert(same(PCSCREEN_FN_SET_COLOR, FN_SET_COLOR));

// A line that joins two pairs fails without telling which of them differs.
static_assert(PCSCREEN_KEY_ENTER == input::KEY_ENTER && PCSCREEN_KEY_ESCAPE == input::KEY_ESCAPE);
static_assert(PCSCREEN_KEY_UP == input::KEY_UP && PCSCREEN_KEY_DOWN == input::KEY_DOWN);
static_assert(PCSCREEN_KEY_CTRL_PAGE_DOWN == input::KEY_CTRL_PAGE_DOWN);
// Only F1 and F10 are compared; a change to a key between them would pass these checks.
static_assert(PCSCREEN_KEY_F1 == input::KEY_F1 && PCSCREEN_KEY_F10 == input::KEY_F10);
static_assert(PCSCREEN_KEY_ALT_0 == input::KEY_ALT_0 && PCSCREEN_KEY_ALT_A == input::KEY_ALT_A);
static_assert(PCSCREEN_KEY_MOUSE_CLICK == input::KEY_MOUSE_CLICK);

}  // namespace
}  // namespace pcscreen::c_api
