// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "pc/core/address_space.hpp"
#include "pc/core/port_bus.hpp"
#include "pc/video/vga_attribute_controller.hpp"
#include "pc/video/vga_dac.hpp"
#include "pc/video/vga_planes.hpp"

namespace pcscreen::pc {

class MachineCore;

// A colour as a screen shows it: 8-bit red, green and blue.
struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The EGA/VGA display hardware: planar memory behind A0000h-AFFFFh, the graphics controller
// and sequencer, the attribute controller, the DAC (MCGA and VGA), the miscellaneous output
// register and input status 1. Text memory at B0000h/B8000h is ordinary RAM of the address
// space and not part of this device; so is the CRT controller.
//
// The models differ as the adapters do:
// - VGA: every register readable, palette values index the DAC through colour select.
// - EGA: the registers are write-only, so reads of 3C0h, 3C1h, 3C3h-3C5h and 3CAh-3CFh float
//   to FFh; the DAC ports are not decoded; palette values are EGA colours (rgbRGB).
// - MCGA: only the DAC ports and input status are decoded; with no way to reprogram the
//   graphics controller the window acts as plain 64 KiB memory, and a colour number is its
//   own DAC register.
class Vga : public PortDevice, public MemoryWindow {
  friend class MachineSnapshot;  // saves and restores the state below
 public:
  enum class Model { kEga, kMcga, kVga };

  static constexpr std::uint32_t kWindowBase = 0xA0000;
  static constexpr std::uint32_t kWindowSize = 0x10000;
  static constexpr int kBytesPerLine = 80;  // the 640-pixel planar modes

  // Attaches the model's ports among 3C0h-3CFh, and 3BAh and 3DAh, and maps the A000h
  // window. The core must outlive the device's use; the device must outlive the core's.
  Vga(MachineCore& core, Model model);
  Vga(const Vga&) = delete;
  Vga& operator=(const Vga&) = delete;

  std::uint8_t in(std::uint16_t port) override;
  void out(std::uint16_t port, std::uint8_t value) override;
  std::uint8_t read(std::uint32_t linear) override;
  void write(std::uint32_t linear, std::uint8_t value) override;
  // Runs from the graphics controller's ports straight into the planes: a bit mask before each
  // byte in one loop; any other register through the ports' own handling, byte by byte.
  bool write_under_register(const PortDevice* ports, const RegisterRun& run) override;
  bool write_columns_under_register(const PortDevice* ports, const ColumnRun& run) override;

  Model model() const { return model_; }
  bool has_dac() const { return model_ != Model::kEga; }

  // --- read-only views for renderers and tests (no register or latch changes) ---
  std::uint8_t plane_byte(unsigned plane, std::uint16_t offset) const {
    return planes_.plane_byte(plane, offset);
  }
  // The 64 Ki packed plane words (byte i of a word is plane i), read-only, for renderers.
  const std::uint32_t* plane_words() const { return planes_.plane_words(); }
  // Colour number 0-15 of a pixel, 80 bytes per line from offset 0 (the mode 12h layout).
  std::uint8_t pixel(int x, int y) const;
  // Colour numbers of consecutive pixels from the first pixel of a byte, 8 per byte.
  void decode_pixels(std::uint16_t offset, std::span<std::uint8_t> colours) const;
  std::uint8_t attribute_register(std::size_t index) const { return attribute_.reg(index); }
  DacColour dac(std::uint8_t index) const { return dac_.entry(index); }
  std::uint8_t dac_pixel_mask() const { return dac_.pixel_mask(); }
  std::uint8_t graphics_register(std::size_t index) const {
    return index < VgaPlanes::kRegisters ? planes_.reg(index) : 0;
  }
  std::uint8_t sequencer_register(std::size_t index) const {
    return index < kSequencerRegisters ? sequencer_[index] : 0;
  }
  std::uint8_t misc_output() const { return misc_output_; }
  // Misc output bit 0: CRT controller and input status 1 at 3Dxh (true) or 3Bxh (false).
  bool colour_addressing() const { return (misc_output_ & 0x01) != 0; }
  // Attribute mode control bit 3: attribute bit 7 blinks instead of brightening the background.
  bool blink_enabled() const {
    return (attribute_.reg(VgaAttributeController::kModeControl) & 0x08) != 0;
  }
  // False while the processor owns the palette (palette address source 0): the screen is blank.
  bool display_enabled() const { return attribute_.display_enabled(); }
  bool attribute_expects_data() const { return attribute_.expecting_data(); }
  std::uint32_t latches() const { return planes_.latches(); }
  std::uint8_t latch(unsigned plane) const { return planes_.latch(plane); }

  // An attribute or pixel colour (0-15) as shown: colour plane enable and palette register
  // (EGA, VGA), colour select (VGA), pixel mask and DAC (MCGA, VGA); 8-bit components.
  Rgb rgb_of_attribute_colour(std::uint8_t colour) const;
  Rgb overscan_rgb() const;
  // Where a colour lands in the DAC (MCGA, VGA), pixel mask applied.
  std::uint8_t dac_index_of_attribute_colour(std::uint8_t colour) const;

  // --- internal access for the mouse driver and front ends: the planes of one address as a
  // packed word (byte i is plane i), bypassing the graphics controller, sequencer and latches.
  std::uint32_t planes_at(std::uint16_t offset) const { return planes_.planes_at(offset); }
  void set_planes_at(std::uint16_t offset, std::uint32_t packed) {
    planes_.set_planes_at(offset, packed);
  }

 private:
  static constexpr std::size_t kSequencerRegisters = 5;
  static constexpr std::uint8_t kMapMask = 2;

  bool status_port_selected(std::uint16_t port) const;
  std::uint8_t read_input_status_1();
  bool window_decoded() const;
  std::uint8_t in_vga_register(std::uint16_t port);
  Rgb rgb_of_palette_value(std::uint8_t palette) const;
  Rgb rgb_of_dac_index(std::uint8_t index) const;

  Model model_;
  VgaPlanes planes_;
  VgaAttributeController attribute_;
  VgaDac dac_;
  std::array<std::uint8_t, kSequencerRegisters> sequencer_{};
  std::uint8_t sequencer_index_ = 0;
  std::uint8_t graphics_index_ = 0;
  std::uint8_t misc_output_ = 0;
  std::uint8_t feature_control_ = 0;
  std::uint8_t subsystem_enable_ = 1;
  std::uint32_t status_reads_ = 0;
};

}  // namespace pcscreen::pc
