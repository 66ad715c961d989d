// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "host/client.hpp"
#include "host/reference_host.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "screen/presentation.hpp"
#include "state/screen_info.hpp"

namespace pcscreen::screen::testing {

constexpr std::uint16_t cell(char character, std::uint8_t attribute) {
  return static_cast<std::uint16_t>(static_cast<std::uint8_t>(character) | (attribute << 8));
}

// A host session on a fresh emulated PC of one profile. Everything the tests look at is read
// from emulated memory the way the host or the display sees it, not through the door.
struct TextSession {
  explicit TextSession(
      const pc::MachineConfig& config = pc::MachineConfig::profile(pc::Adapter::kVgaColour))
      : session(config),
        machine(session.machine()),
        host(session.host()),
        client(session.client()) {}

  driver::DriverState& state() { return session.driver().state(); }

  // FN_INIT with the host's table, expecting both images; the writer calls are recorded.
  void start(std::optional<std::string_view> options = "") {
    ASSERT_EQ(client.init(options), 0);
    state().screen.record_writer_calls = true;
    state().screen.writer_calls.clear();
  }

  std::uint16_t info_word(display::ScreenInfo::Field field) {
    return machine.memory().read16(state().info.address().plus(field).linear());
  }
  void set_info_word(display::ScreenInfo::Field field, std::uint16_t value) {
    machine.memory().write16(state().info.address().plus(field).linear(), value);
  }
  std::uint16_t columns() { return info_word(display::ScreenInfo::kColumns); }
  std::uint16_t rows() { return info_word(display::ScreenInfo::kRows); }
  std::uint32_t max_cols() { return state().display.max_cols; }
  std::uint32_t max_rows() { return state().display.max_rows; }
  std::uint32_t image_cells() { return max_cols() * max_rows(); }

  std::uint16_t word_at(FarPtr base, std::uint32_t cell_index) {
    // Offsets wrap inside the segment, as the driver's far pointers do.
    return machine.memory().read16(base.plus(cell_index * 2).linear());
  }
  std::vector<std::uint16_t> cells_at(FarPtr base, std::uint32_t count) {
    std::vector<std::uint16_t> cells(count);
    for (std::uint32_t i = 0; i < count; ++i)
      cells[i] = word_at(base, i);
    return cells;
  }
  std::vector<std::uint16_t> shadow() { return cells_at(state().life.shadow, image_cells()); }
  std::vector<std::uint16_t> mirror() { return cells_at(state().life.mirror, image_cells()); }
  std::uint16_t shadow_cell(std::uint32_t col, std::uint32_t row) {
    return word_at(state().life.shadow, row * max_cols() + col);
  }
  void set_shadow_cell(std::uint32_t col, std::uint32_t row, std::uint16_t value) {
    machine.memory().write16(state().life.shadow.plus((row * max_cols() + col) * 2).linear(),
                             value);
  }
  // Video memory of the active presentation: rows of `columns` cells.
  std::uint16_t video_cell(std::uint32_t col, std::uint32_t row) {
    return word_at(state().life.video_buffer, row * columns() + col);
  }

  // Every visible cell of the video buffer holds the shadow image's cell.
  ::testing::AssertionResult video_shows_shadow() {
    for (std::uint32_t row = 0; row < rows(); ++row) {
      for (std::uint32_t col = 0; col < columns(); ++col) {
        if (video_cell(col, row) != shadow_cell(col, row)) {
          return ::testing::AssertionFailure()
                 << "cell (" << col << ", " << row << ") shows " << std::hex << video_cell(col, row)
                 << ", the shadow holds " << shadow_cell(col, row);
        }
      }
    }
    return ::testing::AssertionSuccess();
  }

  std::vector<WriterCall> take_writer_calls() {
    std::vector<WriterCall> calls;
    calls.swap(state().screen.writer_calls);
    return calls;
  }

  host::Session session;
  pc::Machine& machine;
  host::ReferenceHost& host;
  host::Client& client;
};

}  // namespace pcscreen::screen::testing

namespace pcscreen::screen {
// Found by GoogleTest's printer through the argument's namespace.
inline void PrintTo(const WriterCall& c, std::ostream* os) {
  *os << "writer(" << c.col << ", " << c.row << ", " << c.width << ", " << c.height << ")";
}
}  // namespace pcscreen::screen
