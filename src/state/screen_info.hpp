// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "platform/door.hpp"

namespace pcscreen::display {

// The live ScreenInfo record in the driver's data segment: fourteen words whose far pointer
// the host obtains. The record in emulated memory is the only storage of its fields, so
// values a host writes there take effect.
class ScreenInfo {
 public:
  enum Field : std::uint16_t {
    kType = 0,
    kColumns = 2,
    kRows = 4,
    kGraphicsKind = 6,
    kLimits = 8,
    kPixelWidth = 10,
    kPixelHeight = 12,
    kCellWidth = 14,
    kCellHeight = 16,
    kMetricX = 18,
    kMetricY = 20,
    kGfxCellWidth = 22,
    kGfxCellHeight = 24,
    kPlanes = 26,
  };
  static constexpr std::uint16_t kSize = 28;

  ScreenInfo(platform::Door& door, FarPtr where) : door_(door), where_(where) {}

  FarPtr address() const { return where_; }
  std::uint16_t get(Field field) { return door_.read16(where_.plus(field)); }
  void set(Field field, std::uint16_t value) { door_.write16(where_.plus(field), value); }

  std::uint16_t type() { return get(kType); }
  std::uint16_t columns() { return get(kColumns); }
  std::uint16_t rows() { return get(kRows); }
  std::uint16_t graphics_kind() { return get(kGraphicsKind); }
  std::uint16_t limits() { return get(kLimits); }

  // The values held before the first start-up: type 0, 80 columns, 25 rows, zeros elsewhere.
  void initialize() {
    for (std::uint16_t offset = 0; offset < kSize; offset += 2) {
      door_.write16(where_.plus(offset), 0);
    }
    set(kColumns, 80);
    set(kRows, 25);
  }

 private:
  platform::Door& door_;
  FarPtr where_;
};

}  // namespace pcscreen::display
