// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pcscreen/far_ptr.hpp"
#include "pcscreen/records.hpp"
#include "platform/door.hpp"

namespace pcscreen::windows {

// A WindowRecord in host memory, read and written field by field through the door.
class WindowRecord {
 public:
  using Layout = WindowRecordLayout;

  WindowRecord(platform::Door& door, FarPtr base) : door_(door), base_(base) {}

  FarPtr base() const { return base_; }

  std::uint16_t word(std::uint16_t field) const { return door_.read16(base_.plus(field)); }
  void set_word(std::uint16_t field, std::uint16_t value) {
    door_.write16(base_.plus(field), value);
  }
  std::uint8_t byte(std::uint16_t field) const { return door_.read8(base_.plus(field)); }
  void set_byte(std::uint16_t field, std::uint8_t value) { door_.write8(base_.plus(field), value); }

  FarPtr prev() const { return {word(Layout::kPrev), word(Layout::kPrev + 2)}; }
  void set_prev(FarPtr value) {
    set_word(Layout::kPrev, value.offset);
    set_word(Layout::kPrev + 2, value.segment);
  }

  // Cell k of the packed save area.
  FarPtr save_cell(std::uint32_t k) const { return base_.plus(Layout::kSaveArea + k * 2u); }

  // Entry i of chunk_handles, which follows the save_bytes of the save area.
  FarPtr handle_entry(std::uint16_t save_bytes, std::uint32_t i) const {
    return base_.plus(Layout::kSaveArea + std::uint32_t{save_bytes} + i * 2u);
  }

 private:
  platform::Door& door_;
  FarPtr base_;
};

}  // namespace pcscreen::windows
