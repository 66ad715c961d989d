// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "driver/driver.hpp"
#include "host/client.hpp"
#include "host/host_config.hpp"
#include "host/reference_host.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"
#include "pc/video/vga.hpp"
#include "pcscreen/records.hpp"

namespace pcscreen::windows::testing {

using Layout = WindowRecordLayout;

inline constexpr std::uint8_t kRecordFill = 0xCC;  // what the host's block held before the open

// A started driver on a fresh VGA, with helpers that read records, images and pixels from
// emulated memory the way the host and the display see them.
struct WindowSession {
  explicit WindowSession(host::HostConfig host_config = {})
      : session(pc::MachineConfig::profile(pc::Adapter::kVgaColour), host_config),
        machine(session.machine()),
        host(session.host()),
        client(session.client()) {}

  driver::DriverState& state() { return session.driver().state(); }
  pc::Vga& vga() { return *machine.vga(); }
  void start() { ASSERT_EQ(client.init(""), 0); }

  // A host block of `size` bytes, every byte kRecordFill.
  FarPtr block(std::uint32_t size) {
    const FarPtr at = host.program_alloc(size);
    for (std::uint32_t i = 0; i < size; ++i)
      machine.memory().write8(at.plus(i).linear(), kRecordFill);
    return at;
  }
  // Measure, take a block of the reported size and open the window in it.
  FarPtr open(std::uint16_t col, std::uint16_t row, std::uint16_t width, std::uint16_t height,
              std::uint16_t planes, std::uint16_t attribute = 0x1700) {
    const std::uint32_t size = client.measure_window(col, row, width, height, planes);
    EXPECT_EQ(client.status(), 0);
    const FarPtr record = block(size);
    EXPECT_EQ(client.open_window(record, attribute), 0);
    return record;
  }

  std::uint16_t word(FarPtr record, std::uint16_t offset) {
    return machine.memory().read16(record.plus(offset).linear());
  }
  std::uint8_t byte(FarPtr record, std::uint16_t offset) {
    return machine.memory().read8(record.plus(offset).linear());
  }
  FarPtr far(FarPtr record, std::uint16_t offset) {
    return {word(record, offset), word(record, offset + 2)};
  }
  std::uint16_t handle(FarPtr record, std::uint16_t i) {
    return word(record, static_cast<std::uint16_t>(Layout::kSaveArea +
                                                   word(record, Layout::kSaveBytes) + 2 * i));
  }

  std::uint32_t max_cols() { return state().display.max_cols; }
  std::vector<std::uint16_t> shadow() {
    const std::uint32_t cells = max_cols() * state().display.max_rows;
    std::vector<std::uint16_t> out(cells);
    for (std::uint32_t i = 0; i < cells; ++i)
      out[i] = machine.memory().read16(state().life.shadow.plus(i * 2).linear());
    return out;
  }
  std::uint16_t shadow_cell(std::uint32_t col, std::uint32_t row) {
    return machine.memory().read16(state().life.shadow.plus((row * max_cols() + col) * 2).linear());
  }
  // The 80 x 25 cells of text video memory.
  std::vector<std::uint16_t> text_screen() {
    std::vector<std::uint16_t> out;
    for (int row = 0; row < 25; ++row)
      for (int col = 0; col < 80; ++col)
        out.push_back(machine.text_cell(col, row));
    return out;
  }
  // Every plane byte of the graphics screen.
  std::vector<std::uint8_t> planes() {
    std::vector<std::uint8_t> bytes;
    for (unsigned p = 0; p < 4; ++p)
      for (std::uint16_t offset = 0; offset < 480 * 80; ++offset)
        bytes.push_back(vga().plane_byte(p, offset));
    return bytes;
  }
  // The byte of a one-plane image shown at byte column `col` of pixel line `line`: bit 7 is
  // the left pixel, 1 where the pixel has colour 15. Other colours show as 0x100 | colour of
  // the first such pixel, so a mixture never passes as an image byte.
  unsigned image_byte(int col, int line) {
    unsigned bits = 0;
    for (int i = 0; i < 8; ++i) {
      const std::uint8_t colour = vga().pixel(col * 8 + i, line);
      if (colour == 15) {
        bits |= 0x80u >> i;
      } else if (colour != 0) {
        return 0x100u | colour;
      }
    }
    return bits;
  }
  std::vector<std::uint8_t> vector_table() {
    std::vector<std::uint8_t> bytes(1024);
    for (std::uint32_t i = 0; i < bytes.size(); ++i)
      bytes[i] = machine.memory().read8(i);
    return bytes;
  }
  // The host's handle services the driver called since the last call of this, in order:
  // "alloc -> h", "lock h", "unlock dirty=d", "free h" (handles in decimal).
  std::vector<std::string> handle_calls() {
    std::vector<std::string> calls;
    for (const pc::TraceEvent& e : machine.trace().events()) {
      if (e.kind != pc::TraceEvent::Kind::kFarCall || e.depth != 0) continue;
      const std::string name = machine.routine_name(e.routine);
      const auto arg = [&](std::size_t i) { return std::to_string(e.args.at(i)); };
      if (name == "host handle_alloc")
        calls.push_back("alloc -> " + std::to_string(e.result & 0xFFFF));
      if (name == "host handle_lock") calls.push_back("lock " + arg(0));
      if (name == "host handle_unlock") calls.push_back("unlock dirty=" + arg(2));
      if (name == "host handle_free") calls.push_back("free " + arg(0));
    }
    machine.trace().clear();
    machine.trace().enable();
    return calls;
  }

  ::testing::AssertionResult host_clean() {
    if (!host.errors().empty())
      return ::testing::AssertionFailure() << "host error: " << host.errors().front();
    if (host.locked_handle().has_value())
      return ::testing::AssertionFailure() << "a handle is still locked";
    return ::testing::AssertionSuccess();
  }

  host::Session session;
  pc::Machine& machine;
  host::ReferenceHost& host;
  host::Client& client;
};

}  // namespace pcscreen::windows::testing
