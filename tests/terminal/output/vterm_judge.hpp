// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "frontend/terminal/output/terminal_caps.hpp"

struct VTerm;
struct VTermScreen;

namespace pcscreen::frontend::terminal {

// A real terminal emulator (libvterm) that takes the encoder's bytes, and reports what its
// screen shows.
class VtermJudge {
 public:
  struct Cell {
    char32_t ch = U' ';  // an erased cell reads as a space
    // 0xRRGGBB for a 24-bit colour, the palette index for an indexed one, -1 the default.
    std::int64_t fg = -1;
    std::int64_t bg = -1;
    bool fg_indexed = false;
    bool bg_indexed = false;
    bool underline = false;
    bool blink = false;
  };

  VtermJudge(int cols, int rows);
  ~VtermJudge();
  VtermJudge(const VtermJudge&) = delete;
  VtermJudge& operator=(const VtermJudge&) = delete;

  void feed(std::string_view bytes);
  void resize(int cols, int rows);

  Cell cell(int col, int row) const;
  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  bool cursor_blinks() const { return cursor_blink_; }
  int cursor_shape() const { return cursor_shape_; }  // 1 block, 2 underline, 3 bar

  // Called from libvterm's property callback.
  void set_property(int property, int value);

 private:
  VTerm* vt_;
  VTermScreen* screen_;
  bool cursor_visible_ = true;
  bool cursor_blink_ = true;
  int cursor_shape_ = 1;
};

}  // namespace pcscreen::frontend::terminal
