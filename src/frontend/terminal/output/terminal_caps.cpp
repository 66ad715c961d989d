// SPDX-License-Identifier: MIT
#include "frontend/terminal/output/terminal_caps.hpp"

#include <array>
#include <string_view>

#include "frontend/terminal/output/terminfo_colours.hpp"

namespace pcscreen::frontend::terminal {

namespace {

// Terminals of the console kind: their names, or a name that starts with one and a dash.
bool console_kind(std::string_view name) {
  // Each entry is matched as a bare prefix, with no dash needed: "vt" takes in "vt100" and
  // "vt220", "linux" also "linux-16color".
  constexpr std::array<std::string_view, 8> kSixteen = {"linux",  "vt",   "ansi", "cons25",
                                                        "pcansi", "mach", "sun",  "dumb"};
  for (const std::string_view base : kSixteen) {
    if (name.starts_with(base)) return true;
  }
  return false;
}

}  // namespace

ColourDepth colour_depth_from_environment(const char* term, const char* colorterm,
                                          std::optional<int> described_colours) {
  // COLORTERM is asked first, so it decides even where TERM is "linux" or unset. The match is
  // exact: any other value falls through to TERM.
  if (colorterm != nullptr) {
    const std::string_view value(colorterm);
    if (value == "truecolor" || value == "24bit") return ColourDepth::kTrueColour;
  }
  if (term == nullptr || term[0] == '\0') return ColourDepth::k16;
  const std::string_view name(term);
  // This must come before the described count: a console description that says eight colours would
  // otherwise give k8, and bright colours would go out as bold.
  if (console_kind(name)) return ColourDepth::k16;
  // A count between two steps takes the lower one, so the terminal is not sent an index it lacks:
  // 88 colours give k16, and anything under 16 gives k8.
  if (described_colours) {
    constexpr int kTrueColours = 1 << 24;
    if (*described_colours >= kTrueColours) return ColourDepth::kTrueColour;
    if (*described_colours >= 256) return ColourDepth::k256;
    if (*described_colours >= 16) return ColourDepth::k16;
    return ColourDepth::k8;
  }
  return ColourDepth::k256;
}

ColourDepth colour_depth_from_environment(const char* term, const char* colorterm) {
  // A null TERM skips the lookup; the rules then give k16 unless COLORTERM names 24-bit colour.
  const std::optional<int> described =
      term != nullptr ? terminfo_colours_of(term) : std::optional<int>();
  return colour_depth_from_environment(term, colorterm, described);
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
    // Only `auto` looks at what the terminal reported. A named view is returned as it is, so
    // kSixel stays kSixel even with `caps.sixel` false, and the result is never kAuto.
    case GraphicsView::kAuto:
      if (caps.kitty_graphics) return GraphicsView::kKitty;
      return caps.sixel ? GraphicsView::kSixel : GraphicsView::kText;
    case GraphicsView::kKitty:
    case GraphicsView::kSixel:
    case GraphicsView::kText:
    case GraphicsView::kBlocks:
      break;
  }
  return caps.graphics;
}

bool repeat_any_character_from_environment(const char* term, const char* tmux) {
  // TMUX is tested before TERM because inside tmux it settles the answer whatever TERM says; an
  // empty value counts as unset.
  if (tmux != nullptr && tmux[0] != '\0') return false;
  if (term == nullptr || term[0] == '\0') return false;
  const std::string_view name(term);
  if (console_kind(name)) return false;
  // Prefixes again, so "tmux-256color" and "screen-256color" are both refused.
  return !name.starts_with("tmux") && !name.starts_with("screen");
}

}  // namespace pcscreen::frontend::terminal
