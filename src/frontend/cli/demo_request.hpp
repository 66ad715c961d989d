// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "frontend/cli/test_card.hpp"
#include "pc/core/machine_config.hpp"

namespace pcscreen::frontend {

// Which text the tool prints: chosen by the terminal, or asked for.
enum class TextOutput { kAuto, kPlain, kAnsi };

// How the screen the tool ends with is shown and saved.
struct PictureRequest {
  std::optional<std::filesystem::path> png;  // no PNG when empty
  TextOutput output = TextOutput::kAuto;
  int scale = 1;
  bool aspect = false;  // stretch to the 4:3 shape of the monitor
  bool cursor = true;
};

// What `pcscreen demo` was asked to do.
struct DemoRequest {
  pc::Adapter adapter = pc::Adapter::kVgaColour;
  int rows = 25;
  std::string options;  // the start-up option string
  bool keep = false;    // leave the driver running instead of ending with FN_TERMINATE
  PictureRequest picture{std::filesystem::path("demo.png")};
};

// What `pcscreen testcard` was asked to do.
struct TestCardRequest {
  pc::Adapter adapter = pc::Adapter::kVgaColour;
  int rows = 25;
  TestCardKind kind = TestCardKind::kText;
  PictureRequest picture{std::filesystem::path("testcard.png")};
};

}  // namespace pcscreen::frontend
