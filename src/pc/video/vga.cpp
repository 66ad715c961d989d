// SPDX-License-Identifier: MIT
#include "pc/video/vga.hpp"

#include "pc/core/machine_core.hpp"

namespace pcscreen::pc {

namespace {

// Routes processor port and memory accesses into the planes, attribute controller, DAC and a few
// registers held here, and turns that state back into pixels and RGB values. Port writes land in
// out(), and what they leave behind steers later accesses: misc output picks the live status port
// and opens the window, and the sequencer's map mask goes along with each memory write. Reads can
// change state too, since input status 1 resets the attribute flip-flop and DAC data reads step a
// counter. The views at the end are const, so a renderer can call them at any time between
// accesses.
constexpr std::uint16_t kMonoStatus = 0x3BA;
constexpr std::uint16_t kColourStatus = 0x3DA;
constexpr std::uint16_t kAttribute = 0x3C0;
constexpr std::uint16_t kAttributeRead = 0x3C1;
constexpr std::uint16_t kMiscWriteStatus0 = 0x3C2;
constexpr std::uint16_t kSubsystemEnable = 0x3C3;
constexpr std::uint16_t kSequencerIndex = 0x3C4;
constexpr std::uint16_t kSequencerData = 0x3C5;
constexpr std::uint16_t kDacPixelMask = 0x3C6;
constexpr std::uint16_t kDacReadIndex = 0x3C7;
constexpr std::uint16_t kDacWriteIndex = 0x3C8;
constexpr std::uint16_t kDacData = 0x3C9;
constexpr std::uint16_t kFeatureRead = 0x3CA;
constexpr std::uint16_t kMiscRead = 0x3CC;
constexpr std::uint16_t kGraphicsIndex = 0x3CE;
constexpr std::uint16_t kGraphicsData = 0x3CF;
constexpr std::uint8_t kFloating = 0xFF;

constexpr std::uint8_t kStatusDisplayInactive = 0x01;
constexpr std::uint8_t kStatusVerticalRetrace = 0x08;
constexpr std::uint32_t kReadsPerFrame = 16;

constexpr std::uint8_t kMiscRamEnable = 0x02;

// The colour number of the pixel at a bit of a packed word (bit 7 the leftmost pixel).
constexpr std::uint8_t colour_at(std::uint32_t packed, unsigned bit) {
  // After the shift plane 0's bit sits at bit 0, plane 1's at 8, plane 2's at 16 and plane 3's at
  // 24; the further shifts of 7, 14 and 21 gather them into bits 0 to 3.
  const std::uint32_t w = packed >> bit;
  return static_cast<std::uint8_t>((w & 1u) | ((w >> 7) & 2u) | ((w >> 14) & 4u) |
                                   ((w >> 21) & 8u));
}

// Repeating the top two bits at the bottom makes the range reach both ends: 3Fh becomes FFh and
// 2Ah becomes AAh, where a plain shift would stop at FCh and A8h.
constexpr std::uint8_t widen(std::uint8_t six_bits) {
  return static_cast<std::uint8_t>((six_bits << 2) | (six_bits >> 4));
}

}  // namespace

Vga::Vga(MachineCore& core, Model model) : model_(model) {
  // Power-on state: the 640 x 480 planar layout with every plane enabled and colour
  // addressing, so the window works before any mode is set. The video BIOS sets the rest.
  sequencer_ = {0x03, 0x01, 0x0F, 0x00, 0x06};
  // Bit 1 opens the window and bit 0 selects 3DAh. The MCGA attaches no port for this register, so
  // it relies on the value set here.
  misc_output_ = 0xE3;

  PortBus& ports = core.ports();
  switch (model_) {
    case Model::kEga:
      // Two ranges leave a gap at 3C6h-3C9h, the DAC ports an EGA lacks.
      ports.attach(kAttribute, kSequencerData, *this);
      ports.attach(kFeatureRead, kGraphicsData, *this);
      break;
    case Model::kMcga:
      ports.attach(kDacPixelMask, kDacData, *this);
      break;
    case Model::kVga:
      ports.attach(kAttribute, kGraphicsData, *this);
      break;
  }
  // Both status addresses are claimed for good, because misc output can switch between them at run
  // time; the choice is made on each access.
  ports.attach(kMonoStatus, kMonoStatus, *this);
  ports.attach(kColourStatus, kColourStatus, *this);
  core.memory().map_window(kWindowBase, kWindowSize, *this);
}

// --- memory window ---

bool Vga::window_decoded() const {
  // Memory maps 0 and 1 both place the window at A0000h; maps 2 and 3 move it to B0000h or B8000h,
  // outside the range mapped here.
  return (misc_output_ & kMiscRamEnable) != 0 && planes_.memory_map() <= 1;
}

// A closed window returns before the planes are touched. Otherwise the offset is relative to the
// window, so A1234h reads offset 1234h.
std::uint8_t Vga::read(std::uint32_t linear) {
  if (!window_decoded()) return kFloating;
  return planes_.cpu_read(static_cast<std::uint16_t>(linear - kWindowBase));
}

void Vga::write(std::uint32_t linear, std::uint8_t value) {
  if (!window_decoded()) return;
  planes_.cpu_write(static_cast<std::uint16_t>(linear - kWindowBase), value, sequencer_[kMapMask]);
}

// Returns false with nothing done when the run is for another device. The bit mask case leaves the
// graphics index as the port writes would have.
bool Vga::write_under_register(const PortDevice* ports, const RegisterRun& run) {
  if (ports != this) return false;
  const auto data_port = static_cast<std::uint16_t>(run.index_port + 1);
  if (run.index_port == kGraphicsIndex && (run.index & 0x0F) == VgaPlanes::kBitMask) {
    // Only the bit mask changes on the way, so whether the window is decoded, the write mode
    // and the map mask hold for the whole run.
    graphics_index_ = run.index & 0x0F;
    planes_.write_under_bit_masks(run.values, run.base - kWindowBase, run.offsets, run.count,
                                  run.byte, sequencer_[kMapMask], window_decoded());
    return true;
  }
  // Any other register may change the map mask or close the window, so each byte repeats the full
  // index, data and memory sequence. With sequencer index 2, for example, each value is the map
  // mask for its own byte.
  for (std::size_t i = 0; i < run.count; ++i) {
    Vga::out(run.index_port, run.index);
    Vga::out(data_port, run.values[i]);
    Vga::write(run.base + run.offsets[i], run.byte);
  }
  return true;
}

bool Vga::write_columns_under_register(const PortDevice* ports, const ColumnRun& run) {
  if (ports != this) return false;
  const auto data_port = static_cast<std::uint16_t>(run.index_port + 1);
  if (run.index_port == kGraphicsIndex && (run.index & 0x0F) == VgaPlanes::kBitMask) {
    graphics_index_ = run.index & 0x0F;
    planes_.write_columns_under_bit_masks(run.columns, run.base - kWindowBase, run.stride, run.byte,
                                          sequencer_[kMapMask], window_decoded());
    return true;
  }
  for (const platform::Door::RegisterColumn& column : run.columns) {
    std::uint16_t offset = column.offset;
    for (const std::uint8_t value : column.values) {
      Vga::out(run.index_port, run.index);
      Vga::out(data_port, value);
      Vga::write(run.base + offset, run.byte);
      // The offset wraps within 64 KiB: FFF0h plus a stride of 80 gives 0040h, which keeps the
      // write inside the window.
      offset = static_cast<std::uint16_t>(offset + run.stride);
    }
  }
  return true;
}

// --- ports ---

bool Vga::status_port_selected(std::uint16_t port) const {
  // Valid only for the two status ports: 3DAh matches when misc output bit 0 is set, 3BAh when it
  // is clear.
  return (port == kColourStatus) == colour_addressing();
}

std::uint8_t Vga::read_input_status_1() {
  attribute_.reset_flip_flop();
  // No beam to follow: display-inactive alternates on every read and vertical retrace shows
  // once in every 16 reads, so that every wait on either bit ends after a few reads.
  const std::uint32_t n = status_reads_++;
  // Read 0 gives 00h, read 1 gives 01h and read 15 gives 09h, so retrace always comes with
  // display-inactive. The counter's wrap at 2^32 is a multiple of 16 and does not disturb the
  // pattern.
  std::uint8_t status = 0;
  if ((n & 1u) != 0) status |= kStatusDisplayInactive;
  if (n % kReadsPerFrame == kReadsPerFrame - 1) status |= kStatusVerticalRetrace;
  return status;
}

std::uint8_t Vga::in(std::uint16_t port) {
  if (port == kMonoStatus || port == kColourStatus) {
    return status_port_selected(port) ? read_input_status_1() : kFloating;
  }
  if (port == kMiscWriteStatus0) return 0x00;  // input status 0: no switch sense, no interrupt
  // This must follow the status tests, as those ports stay readable on an EGA.
  if (model_ == Model::kEga) return kFloating;
  return in_vga_register(port);
}

std::uint8_t Vga::in_vga_register(std::uint16_t port) {
  switch (port) {
    case kAttribute:
      return attribute_.address();
    case kAttributeRead:
      return attribute_.read_data();
    case kSubsystemEnable:
      return subsystem_enable_;
    case kSequencerIndex:
      return sequencer_index_;
    case kSequencerData:
      // The index keeps three bits but there are five registers, so 5 to 7 float here and are
      // dropped on write.
      return sequencer_index_ < kSequencerRegisters ? sequencer_[sequencer_index_] : kFloating;
    case kDacPixelMask:
      return dac_.pixel_mask();
    case kDacReadIndex:
      return dac_.state();
    case kDacWriteIndex:
      return dac_.write_index();
    case kDacData:
      return dac_.read_data();
    case kFeatureRead:
      return feature_control_;
    case kMiscRead:
      return misc_output_;
    case kGraphicsIndex:
      return graphics_index_;
    case kGraphicsData:
      return graphics_index_ < VgaPlanes::kRegisters ? planes_.reg(graphics_index_) : kFloating;
    default:
      return kFloating;
  }
}

void Vga::out(std::uint16_t port, std::uint8_t value) {
  switch (port) {
    case kMonoStatus:
    case kColourStatus:
      // A write to the unselected status address is ignored, just as a read of it floats.
      if (status_port_selected(port)) feature_control_ = value;
      break;
    case kAttribute:
      attribute_.write_port(value);
      break;
    case kMiscWriteStatus0:
      misc_output_ = value;
      break;
    case kSubsystemEnable:
      subsystem_enable_ = value;
      break;
    case kSequencerIndex:
      sequencer_index_ = value & 0x07;
      break;
    case kSequencerData:
      if (sequencer_index_ < kSequencerRegisters) sequencer_[sequencer_index_] = value;
      break;
    case kDacPixelMask:
      dac_.set_pixel_mask(value);
      break;
    case kDacReadIndex:
      dac_.set_read_index(value);
      break;
    case kDacWriteIndex:
      dac_.set_write_index(value);
      break;
    case kDacData:
      dac_.write_data(value);
      break;
    case kGraphicsIndex:
      graphics_index_ = value & 0x0F;
      break;
    case kGraphicsData:
      planes_.set_reg(graphics_index_, value);
      break;
    default:
      break;  // EGA graphics position registers and undecoded ports
  }
}

// --- views ---

std::uint8_t Vga::pixel(int x, int y) const {
  // Pixel (13, 2) is in byte 2 * 80 + 1 = 161, at bit 7 - 5 = 2.
  const auto offset = static_cast<std::uint16_t>(y * kBytesPerLine + x / 8);
  return colour_at(planes_.planes_at(offset), 7u - static_cast<unsigned>(x & 7));
}

void Vga::decode_pixels(std::uint16_t offset, std::span<std::uint8_t> colours) const {
  std::size_t i = 0;
  while (i < colours.size()) {
    const std::uint32_t packed = planes_.planes_at(offset++);
    // The second test ends a partial byte: ten colours take eight pixels from the first byte and
    // bits 7 and 6 of the next. The offset wraps from FFFFh to 0.
    for (unsigned bit = 8; bit > 0 && i < colours.size(); --bit) {
      colours[i++] = colour_at(packed, bit - 1);
    }
  }
}

std::uint8_t Vga::dac_index_of_attribute_colour(std::uint8_t colour) const {
  // The MCGA has no palette registers: a colour number is its DAC register.
  const std::uint8_t index = model_ == Model::kMcga ? static_cast<std::uint8_t>(colour & 0x0F)
                                                    : attribute_.dac_index(colour);
  // The pixel mask comes last, after any palette and colour select step: index 3Fh under mask 0Fh
  // reads entry 0Fh.
  return static_cast<std::uint8_t>(index & dac_.pixel_mask());
}

Rgb Vga::rgb_of_palette_value(std::uint8_t palette) const {
  // rgbRGB: primary bits give AAh, secondary bits 55h.
  const auto component = [palette](unsigned primary_bit) {
    // Brown, 14h, has primary red (bit 2) and secondary green (bit 4), giving AAh, 55h, 00h. Both
    // bits together make FFh, so the sum fits a byte.
    const unsigned primary = (palette >> primary_bit) & 1u;
    const unsigned secondary = (palette >> (primary_bit + 3)) & 1u;
    return static_cast<std::uint8_t>(primary * 0xAA + secondary * 0x55);
  };
  return Rgb{component(2), component(1), component(0)};
}

// The pixel mask is not applied here; callers pass an index already masked.
Rgb Vga::rgb_of_dac_index(std::uint8_t index) const {
  const DacColour c = dac_.entry(index);
  return Rgb{widen(c.red), widen(c.green), widen(c.blue)};
}

Rgb Vga::rgb_of_attribute_colour(std::uint8_t colour) const {
  // An EGA's palette value is already a colour, so colour select, pixel mask and DAC are all
  // skipped.
  if (!has_dac()) return rgb_of_palette_value(attribute_.palette_value(colour));
  return rgb_of_dac_index(dac_index_of_attribute_colour(colour));
}

Rgb Vga::overscan_rgb() const {
  switch (model_) {
    case Model::kEga:
      return rgb_of_palette_value(attribute_.reg(VgaAttributeController::kOverscan) & 0x3F);
    case Model::kMcga:
      return rgb_of_dac_index(0);  // its border follows the CGA-style colour select, not us
    default:
      // The border skips the palette registers but still passes through the pixel mask.
      return rgb_of_dac_index(
          static_cast<std::uint8_t>(attribute_.overscan_dac_index() & dac_.pixel_mask()));
  }
}

}  // namespace pcscreen::pc
