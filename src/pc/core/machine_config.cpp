// SPDX-License-Identifier: MIT
#include "pc/core/machine_config.hpp"

#include <array>
#include <utility>

#include "pc/core/adapter_traits.hpp"

namespace pcscreen::pc {

namespace {

// Translates between adapters and their command-line names through one table, searched in either
// direction, and derives a starting configuration from an adapter's traits. Names must match
// exactly, including case.
constexpr std::array<std::pair<Adapter, std::string_view>, 11> kNames{{
    {Adapter::kMda, "mda"},
    {Adapter::kHercules, "hercules"},
    {Adapter::kCga, "cga"},
    {Adapter::kEgaColour, "ega"},
    {Adapter::kEgaMono, "ega-mono"},
    {Adapter::kEgaCgaMonitor, "ega-cga"},
    {Adapter::kMcgaColour, "mcga"},
    {Adapter::kMcgaMono, "mcga-mono"},
    {Adapter::kMcgaDigital, "mcga-digital"},
    {Adapter::kVgaColour, "vga"},
    {Adapter::kVgaMono, "vga-mono"},
}};

}  // namespace

// Only the adapter, video mode and state size come from the traits; the other fields keep their
// struct defaults.
MachineConfig MachineConfig::profile(Adapter adapter) {
  const AdapterTraits traits = traits_of(adapter);
  MachineConfig config;
  config.adapter = adapter;
  config.video_mode = traits.power_on_mode;
  config.state_blocks = traits.state_blocks;
  return config;
}

std::optional<Adapter> adapter_from_name(std::string_view name) {
  for (const auto& [adapter, text] : kNames) {
    if (text == name) return adapter;
  }
  return std::nullopt;
}

std::string_view adapter_name(Adapter adapter) {
  for (const auto& [a, text] : kNames) {
    if (a == adapter) return text;
  }
  // Reached only for an adapter missing from kNames, so a new adapter needs an entry there.
  return "vga";
}

}  // namespace pcscreen::pc
