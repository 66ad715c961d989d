// SPDX-License-Identifier: MIT
#include "vga/vga_differential.hpp"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include "pc/core/machine.hpp"
#include "pc/core/machine_snapshot.hpp"
#include "pc/video/vga.hpp"
#include "support/byte_source.hpp"
#include "vga/vga_reference_model.hpp"

namespace pcscreen::fuzz {

namespace {

constexpr std::uint16_t kSequencerIndex = 0x3C4, kSequencerData = 0x3C5, kMiscWrite = 0x3C2,
                        kGraphicsIndex = 0x3CE, kGraphicsData = 0x3CF;

std::string difference(const char* what, unsigned where, unsigned emulated, unsigned model) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "%s %X: the emulated VGA gives %02X, the reference %02X", what,
                where, emulated, model);
  return buf;
}

}  // namespace

// The emulated VGA in mode 12h, with its snapshot, and the reference model in the same state.
struct VgaDifferential::Machines {
  Machines() : machine(pc::MachineConfig::profile(pc::Adapter::kVgaColour)) {
    platform::Regs regs{.ax = 0x0012};
    machine.interrupt(0x10, regs);
    const pc::Vga& vga = *machine.vga();
    // Only planes and latches are copied; the model's registers come from its own constructor,
    // which must therefore match what this mode set leaves. The planes are inspected directly
    // because a read through the window would load the latches.
    for (unsigned p = 0; p < 4; ++p) {
      start_model.set_latch(p, vga.latch(p));
      for (std::uint32_t o = 0; o < 0x10000; ++o)
        start_model.set_plane_byte(p, static_cast<std::uint16_t>(o),
                                   vga.plane_byte(p, static_cast<std::uint16_t>(o)));
    }
    // Taken last, so that it holds the state just copied into start_model. The two are a pair:
    // changing the machine between the copy and this line would make every run start out of step.
    snapshot.emplace(machine);
  }

  pc::Machine machine;
  VgaReferenceModel start_model;
  std::optional<pc::MachineSnapshot> snapshot;
};

VgaDifferential::VgaDifferential() : machines_(std::make_unique<Machines>()) {}
// Defined here because unique_ptr needs the complete Machines type to delete it.
VgaDifferential::~VgaDifferential() = default;

std::vector<std::string> VgaDifferential::run(std::span<const std::uint8_t> input) {
  pc::Machine& m = machines_->machine;
  machines_->snapshot->restore(m);
  // A copy, so the operations below leave start_model as it was for the next run.
  VgaReferenceModel model = machines_->start_model;
  const pc::Vga& vga = *m.vga();
  std::vector<std::string> found;
  std::set<std::uint16_t> touched;
  ByteSource in(input);
  const auto compare_read = [&](const char* what, unsigned where, unsigned emulated,
                                unsigned expected) {
    // The limit of eight is shared by all comparisons of a run, so early mismatches can crowd out
    // the later latch and plane ones.
    if (emulated != expected && found.size() < 8)
      found.push_back(difference(what, where, emulated, expected));
  };
  for (unsigned n = 0; n < 512 && !in.empty(); ++n) {
    const std::uint8_t op = in.byte();
    switch (op % 8) {
      case 0: {
        const auto index = static_cast<std::uint8_t>(in.below(16));
        const std::uint8_t value = in.byte();
        m.out(kGraphicsIndex, index);
        m.out(kGraphicsData, value);
        model.write_graphics(index, value);
        break;
      }
      case 1: {
        const auto index = static_cast<std::uint8_t>(in.below(8));
        const std::uint8_t value = in.byte();
        // Planar addressing stays: register 4 keeps odd/even off and chain-4 off.
        if (index == 4) break;
        m.out(kSequencerIndex, index);
        m.out(kSequencerData, value);
        model.write_sequencer(index, value);
        break;
      }
      case 2:
      case 7: {
        const std::uint16_t offset = in.word();
        // Operation 7 is a burst and operation 2 a single write: an op byte of 0Fh gives 15 % 8 =
        // 7.
        const unsigned count = op % 8 == 7 ? 1 + in.below(32) : 1;
        for (unsigned i = 0; i < count; ++i) {
          // The cast wraps within the 64 KiB window: a burst from FFFFh writes its second byte at
          // 0000h.
          const auto at = static_cast<std::uint16_t>(offset + i);
          const std::uint8_t value = in.byte();
          m.write8(FarPtr{at, 0xA000}, value);
          model.write(at, value);
          touched.insert(at);
        }
        break;
      }
      case 3: {
        const std::uint16_t offset = in.word();
        // A read also loads the latches, which later writes may use, so both sides must perform it
        // even though only the value is compared here.
        const std::uint8_t emulated = m.read8(FarPtr{offset, 0xA000});
        compare_read("read at A000:", offset, emulated, model.read(offset));
        touched.insert(offset);
        break;
      }
      case 4: {
        const auto index = static_cast<std::uint8_t>(in.below(9));
        m.out(kGraphicsIndex, index);
        // Undefined bits are masked off because the model returns only defined ones: for register
        // 4 the mask is 03h, so FFh from the port counts as 03h.
        const auto emulated =
            static_cast<std::uint8_t>(m.in(kGraphicsData)&VgaReferenceModel::graphics_bits(index));
        compare_read("graphics controller register", index, emulated, model.graphics(index));
        break;
      }
      case 5: {
        const auto index = static_cast<std::uint8_t>(in.below(5));
        m.out(kSequencerIndex, index);
        const auto emulated = static_cast<std::uint8_t>(
            m.in(kSequencerData)&VgaReferenceModel::sequencer_bits(index));
        compare_read("sequencer register", index, emulated, model.sequencer(index));
        break;
      }
      // Only remainder 6 arrives here. A byte of 00h becomes 01h, which turns the RAM off: the
      // model then reads FFh and drops writes until a later value sets bit 1.
      default: {
        // Misc output: RAM enable (bit 1) on or off; the I/O address select stays colour.
        const auto value = static_cast<std::uint8_t>((in.byte() & 0xFE) | 0x01);
        m.out(kMiscWrite, value);
        model.write_misc_output(value);
        break;
      }
    }
  }
  for (unsigned p = 0; p < 4; ++p)
    compare_read("latch of plane", p, vga.latch(p), model.latch(p));
  // The set visits each touched offset once, in ascending order, however often it was used.
  for (const std::uint16_t offset : touched) {
    for (unsigned p = 0; p < 4; ++p) {
      compare_read(p == 0   ? "plane 0 byte"
                   : p == 1 ? "plane 1 byte"
                   : p == 2 ? "plane 2 byte"
                            : "plane 3 byte",
                   offset, vga.plane_byte(p, offset), model.plane_byte(p, offset));
    }
  }
  return found;
}

int vga_one_input(VgaDifferential& differential, const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> found =
      differential.run(std::span<const std::uint8_t>(data, size));
  if (found.empty()) return 0;
  for (const std::string& f : found)
    std::fprintf(stderr, "VGA difference: %s\n", f.c_str());
  std::abort();
}

}  // namespace pcscreen::fuzz
