// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_caps.hpp"

#include <array>
#include <string_view>

namespace pcscreen::frontend::terminal {

ColourDepth colour_depth_from_environment(const char* term, const char* colorterm) {
  if (colorterm != nullptr) {
    const std::string_view value(colorterm);
    if (value == "truecolor" || value == "24bit") return ColourDepth::kTrueColour;
  }
  if (term == nullptr || term[0] == '\0') return ColourDepth::k16;
  const std::string_view name(term);
  if (name.find("256col") != std::string_view::npos) return ColourDepth::k256;
  // Terminals of the console kind: their names, or a name that starts with one and a dash.
  constexpr std::array<std::string_view, 8> kSixteen = {"linux",  "vt",   "ansi", "cons25",
                                                        "pcansi", "mach", "sun",  "dumb"};
  for (const std::string_view base : kSixteen) {
    if (name.starts_with(base)) return ColourDepth::k16;
  }
  return ColourDepth::k256;
}

std::optional<GraphicsView> graphics_view_named(std::string_view name) {
  if (name == "auto") return GraphicsView::kAuto;
  if (name == "text") return GraphicsView::kText;
  if (name == "blocks") return GraphicsView::kBlocks;
  if (name == "sixel") return GraphicsView::kSixel;
  if (name == "kitty") return GraphicsView::kKitty;
  return std::nullopt;
}

std::optional<BlockSymbols> block_symbols_named(std::string_view name) {
  if (name == "halves") return BlockSymbols::kHalves;
  if (name == "quadrants") return BlockSymbols::kQuadrants;
  if (name == "sextants") return BlockSymbols::kSextants;
  return std::nullopt;
}

GraphicsView graphics_view_of(const TerminalCaps& caps) {
  switch (caps.graphics) {
    case GraphicsView::kAuto:
      return caps.sixel ? GraphicsView::kSixel : GraphicsView::kText;
    case GraphicsView::kKitty:
      return GraphicsView::kText;  // not spoken yet
    case GraphicsView::kSixel:
    case GraphicsView::kText:
    case GraphicsView::kBlocks:
      break;
  }
  return caps.graphics;
}

bool repeat_any_character_from_environment(const char* term, const char* tmux) {
  if (tmux != nullptr && tmux[0] != '\0') return false;
  if (colour_depth_from_environment(term, nullptr) == ColourDepth::k16) return false;
  const std::string_view name(term);
  return !name.starts_with("tmux") && !name.starts_with("screen");
}

}  // namespace pcscreen::frontend::terminal
