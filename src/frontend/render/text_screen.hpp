// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "frontend/render/rgb_image.hpp"

namespace pcscreen::frontend {

// One character cell as the monitor shows it: the character code and the colours it comes out
// in after the palette, the DAC, intensity and reverse video have been applied.
struct ScreenCell {
  std::uint8_t code = 0x20;
  Rgb foreground;
  Rgb background;
  bool underline = false;  // the monochrome underline attribute
  bool blink = false;      // the character blinks (attribute bit 7 with blink enabled)

  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

// The text on the screen, row by row.
class TextScreen {
 public:
  TextScreen() = default;
  TextScreen(int columns, int rows) : columns_(columns), rows_(rows), cells_(size(columns, rows)) {}
  // A screen moved from is left 0 x 0, so that its size never describes cells it no longer has.
  TextScreen(const TextScreen&) = default;
  TextScreen& operator=(const TextScreen&) = default;
  TextScreen(TextScreen&& other) noexcept
      : columns_(std::exchange(other.columns_, 0)),
        rows_(std::exchange(other.rows_, 0)),
        cells_(std::move(other.cells_)) {
    other.cells_.clear();
  }
  TextScreen& operator=(TextScreen&& other) noexcept {
    if (this != &other) {
      columns_ = std::exchange(other.columns_, 0);
      rows_ = std::exchange(other.rows_, 0);
      cells_ = std::move(other.cells_);
      other.cells_.clear();
    }
    return *this;
  }

  int columns() const { return columns_; }
  int rows() const { return rows_; }
  const ScreenCell& at(int column, int row) const { return cells_[index(column, row)]; }
  ScreenCell& at(int column, int row) { return cells_[index(column, row)]; }

 private:
  static std::size_t size(int columns, int rows) {
    return static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  }
  std::size_t index(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<ScreenCell> cells_;
};

}  // namespace pcscreen::frontend
