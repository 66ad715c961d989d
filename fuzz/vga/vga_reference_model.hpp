// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace pcscreen::fuzz {

// A small reference VGA for differential fuzzing: the four 64 KiB planes behind the A000h
// window, the latches, the sequencer's map mask and the graphics controller, modelled from the
// register descriptions of the VGA (IBM's VGA technical reference layout), not from the
// emulator's code. Only planar addressing is modelled (sequencer register 4 and graphics
// controller 6 bit 1 stay as the mode set leaves them for 640 x 480 graphics).
class VgaReferenceModel {
 public:
  // Registers at the values of mode 12h, planes and latches zero.
  VgaReferenceModel();
  // Starting contents, as a mode set left them.
  void set_plane_byte(unsigned plane, std::uint16_t offset, std::uint8_t value) {
    planes_[plane][offset] = value;
  }
  void set_latch(unsigned plane, std::uint8_t value) { latches_[plane] = value; }

  void write_graphics(std::uint8_t index, std::uint8_t value);
  void write_sequencer(std::uint8_t index, std::uint8_t value);
  void write_misc_output(std::uint8_t value) { misc_output_ = value; }
  // Readback of a register, with only the bits the register defines.
  std::uint8_t graphics(std::uint8_t index) const;
  std::uint8_t sequencer(std::uint8_t index) const;
  static std::uint8_t graphics_bits(std::uint8_t index);
  static std::uint8_t sequencer_bits(std::uint8_t index);

  // A processor read or write at A000:offset.
  std::uint8_t read(std::uint16_t offset);
  void write(std::uint16_t offset, std::uint8_t value);

  std::uint8_t plane_byte(unsigned plane, std::uint16_t offset) const {
    return planes_[plane][offset];
  }
  std::uint8_t latch(unsigned plane) const { return latches_[plane]; }

 private:
  bool decoded() const;

  std::array<std::vector<std::uint8_t>, 4> planes_;
  std::array<std::uint8_t, 4> latches_{};
  std::array<std::uint8_t, 9> graphics_{};
  std::array<std::uint8_t, 5> sequencer_{};
  std::uint8_t misc_output_ = 0xE3;
};

}  // namespace pcscreen::fuzz
