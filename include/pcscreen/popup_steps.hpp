// SPDX-License-Identifier: MIT
#pragma once

// A popup window's steps, over anything that makes the driver's window calls: a program on the
// library (pcscreen::Popup, over a Session) and one that makes its own driver calls share them.
// `Windows` is a small value with these members:
//
//   std::uint32_t measure(col, row, width, height, planes)  FN_MEASURE_WINDOW: the record size
//   FarPtr take(std::uint32_t size)                         room for the record; null: none
//   std::int16_t open(FarPtr record, std::uint16_t attribute)
//   std::int16_t swap(FarPtr record)
//   std::int16_t close(FarPtr record)
//   void give_back(FarPtr record)                           the record's room, after the close
//   bool run_over()                                         the driver must not be called again

#include <cstdint>
#include <utility>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen {

// Made: measured (so that the open takes this rectangle), its record taken, opened and shown,
// blank in its attribute; drawing then goes into the window. hide() puts back what it covers
// and keeps what was drawn in it; show() brings that back. Gone: hidden if shown and closed,
// unless the run is over, and its record given back.
template <class Windows>
class BasicPopup {
 public:
  BasicPopup(Windows windows, int col, int row, int width, int height, std::uint16_t attribute,
             int planes = 0)
      : windows_(std::move(windows)), col_(col), row_(row), width_(width), height_(height) {
    size_ = windows_.measure(col, row, width, height, planes);
    record_ = windows_.take(size_);
    if (record_.is_null()) return;
    status_ = windows_.open(record_, attribute);
    opened_ = status_ == 0;
    if (opened_) status_ = windows_.swap(record_);
    shown_ = opened_ && status_ == 0;
  }
  ~BasicPopup() {
    if (record_.is_null()) return;
    try {
      if (opened_ && !windows_.run_over()) {
        if (shown_) (void)windows_.swap(record_);
        (void)windows_.close(record_);
      }
      windows_.give_back(record_);
    } catch (...) {  // whoever failed has said so; a destructor does not throw
    }
  }
  BasicPopup(const BasicPopup&) = delete;
  BasicPopup& operator=(const BasicPopup&) = delete;

  int col() const { return col_; }
  int row() const { return row_; }
  int width() const { return width_; }
  int height() const { return height_; }
  // The record, null when there was no room for it (then nothing may be drawn: the window
  // could not put back what the drawing covers).
  FarPtr record() const { return record_; }
  std::uint32_t record_size() const { return size_; }
  bool shown() const { return shown_; }
  // The status word of the open and the first swap: 0 when the window is up.
  std::int16_t status() const { return status_; }
  std::int16_t show() { return shown_ || !opened_ ? 0 : toggle(); }
  std::int16_t hide() { return shown_ ? toggle() : 0; }

 protected:
  Windows& windows() { return windows_; }

 private:
  std::int16_t toggle() {
    const std::int16_t status = windows_.swap(record_);
    if (status == 0) shown_ = !shown_;
    return status;
  }

  Windows windows_;
  int col_;
  int row_;
  int width_;
  int height_;
  std::uint32_t size_ = 0;
  FarPtr record_;
  std::int16_t status_ = 0;
  bool opened_ = false;
  bool shown_ = false;
};

}  // namespace pcscreen
