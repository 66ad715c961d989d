// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "live/key_script.hpp"

namespace pcscreen::live {

// The input of a headless run as the command lines give it, `--keys "Down Enter"` or
// `--script FILE`, read and checked before anything runs: every entry point that takes them
// (pcscreen edit, pcscreen run, the library's ready-made main) takes them through these, so the
// same value gives the same input or the same refusal everywhere.
struct RunInput {
  std::optional<KeyScript> script;
  std::string problem;  // empty when the value was good
};

// Blank-separated key names, each one a key press.
RunInput input_from_key_names(std::string_view names);
// A key script file.
RunInput input_from_script_file(const std::string& path);

}  // namespace pcscreen::live
