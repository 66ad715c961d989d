// SPDX-License-Identifier: MIT
#include "pc/video/video_ports.hpp"

namespace pcscreen::pc {

void VideoPorts::attribute(std::uint8_t index, std::uint8_t value) {
  input_status();  // the flip-flop back to "index"
  // The mask also clears kPaletteAddressSource: index 0x30 goes out as 0x10.
  ports_.out(kAttribute, static_cast<std::uint8_t>(index & 0x1F));
  ports_.out(kAttribute, value);
}

std::uint8_t VideoPorts::attribute(std::uint8_t index) {
  input_status();
  // With this bit set the display keeps the palette during the read.
  ports_.out(kAttribute, static_cast<std::uint8_t>((index & 0x1F) | kPaletteAddressSource));
  const std::uint8_t value = ports_.in(kAttributeRead);
  // The index write left the flip-flop at "data"; the next write to kAttribute must be taken as an
  // index.
  input_status();
  return value;
}

void VideoPorts::attribute_display_on() {
  input_status();
  // No data byte follows, which leaves the flip-flop at "data" until the next input_status().
  ports_.out(kAttribute, kPaletteAddressSource);
}

void VideoPorts::dac_write(std::uint8_t index, DacColour colour) {
  // The DAC takes three bytes per index, in the order red, green, blue.
  ports_.out(kDacWriteIndex, index);
  ports_.out(kDacData, colour.red);
  ports_.out(kDacData, colour.green);
  ports_.out(kDacData, colour.blue);
}

DacColour VideoPorts::dac_read(std::uint8_t index) {
  ports_.out(kDacReadIndex, index);
  DacColour c;
  c.red = ports_.in(kDacData);
  c.green = ports_.in(kDacData);
  c.blue = ports_.in(kDacData);
  return c;
}

}  // namespace pcscreen::pc
