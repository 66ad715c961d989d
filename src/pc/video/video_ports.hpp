// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "pc/core/bios_data_area.hpp"
#include "pc/core/port_bus.hpp"
#include "pc/video/bios/default_palettes.hpp"

namespace pcscreen::pc {

// The register groups of the display adapter as the video BIOS reaches them: index and data
// ports, the attribute controller's flip-flop, the DAC's read and write indexes. The CRTC is
// found at the base the BIOS data records (40h:63h), as the firmware always looks it up.
class VideoPorts {
 public:
  static constexpr std::uint16_t kAttribute = 0x3C0;
  static constexpr std::uint16_t kAttributeRead = 0x3C1;
  static constexpr std::uint16_t kMiscWrite = 0x3C2;
  static constexpr std::uint16_t kSequencer = 0x3C4;
  static constexpr std::uint16_t kPelMask = 0x3C6;
  static constexpr std::uint16_t kDacReadIndex = 0x3C7;
  static constexpr std::uint16_t kDacWriteIndex = 0x3C8;
  static constexpr std::uint16_t kDacData = 0x3C9;
  static constexpr std::uint16_t kMiscRead = 0x3CC;
  static constexpr std::uint16_t kGraphics = 0x3CE;
  static constexpr std::uint8_t kPaletteAddressSource = 0x20;

  VideoPorts(PortBus& ports, BiosDataArea& bios) : ports_(ports), bios_(bios) {}

  std::uint16_t crtc_base() const { return bios_.word(BiosDataArea::kCrtcBase); }
  void crtc(std::uint8_t index, std::uint8_t value) { indexed(crtc_base(), index, value); }
  std::uint8_t crtc(std::uint8_t index) { return indexed(crtc_base(), index); }

  void sequencer(std::uint8_t index, std::uint8_t value) { indexed(kSequencer, index, value); }
  std::uint8_t sequencer(std::uint8_t index) { return indexed(kSequencer, index); }
  void graphics(std::uint8_t index, std::uint8_t value) { indexed(kGraphics, index, value); }
  std::uint8_t graphics(std::uint8_t index) { return indexed(kGraphics, index); }

  void misc_output(std::uint8_t value) { ports_.out(kMiscWrite, value); }
  std::uint8_t misc_output() { return ports_.in(kMiscRead); }

  // Attribute controller registers. A write leaves the palette with the processor until
  // attribute_display_on() hands it back to the display.
  void attribute(std::uint8_t index, std::uint8_t value);
  std::uint8_t attribute(std::uint8_t index);
  void attribute_display_on();

  void pel_mask(std::uint8_t value) { ports_.out(kPelMask, value); }
  void dac_write(std::uint8_t index, DacColour colour);
  DacColour dac_read(std::uint8_t index);

  std::uint8_t input_status() { return ports_.in(static_cast<std::uint16_t>(crtc_base() + 6)); }
  void out(std::uint16_t port, std::uint8_t value) { ports_.out(port, value); }
  std::uint8_t in(std::uint16_t port) { return ports_.in(port); }

 private:
  void indexed(std::uint16_t port, std::uint8_t index, std::uint8_t value) {
    ports_.out(port, index);
    ports_.out(static_cast<std::uint16_t>(port + 1), value);
  }
  std::uint8_t indexed(std::uint16_t port, std::uint8_t index) {
    ports_.out(port, index);
    return ports_.in(static_cast<std::uint16_t>(port + 1));
  }

  PortBus& ports_;
  BiosDataArea& bios_;
};

}  // namespace pcscreen::pc
