// SPDX-License-Identifier: MIT
#include "frontend/cli/machine_options.hpp"

#include <CLI/CLI.hpp>

#include <string_view>

#include "frontend/cli/option_notes.hpp"
#include "frontend/render/frames/display_rows.hpp"

namespace pcscreen::frontend {

// Turns the adapter name, the row count and the option letters into a machine configuration. The
// parser checks each value alone, while problem() checks the rows against the adapter and goes
// through the letters.
void MachineOptions::add_to(CLI::App& command, const std::string& mouse_note) {
  command
      .add_option("--adapter", adapter_,
                  "display adapter and monitor of the PC: mda, hercules, cga, ega, ega-mono, "
                  "ega-cga, mcga, mcga-mono, mcga-digital, vga, vga-mono")
      ->type_name("NAME")
      ->check([](const std::string& name) {
        // For the parser an empty string means the value is accepted; any other string is the
        // error it shows.
        return pc::adapter_from_name(name) ? std::string() : "unknown adapter '" + name + "'";
      })
      ->capture_default_str();
  // The rows stay text because the parser compares them with a list of strings; with only these
  // four values let through, std::stoi can read them later.
  command.add_option("--rows", rows_, "text rows (28 and 50 on a VGA, 43 on an EGA or VGA)")
      ->type_name("N")
      ->check(CLI::IsMember({"25", "28", "43", "50"}))
      ->capture_default_str();
  command
      .add_option("--options", letters_,
                  "start-up option letters: F retrace-only writes on a CGA, P black and white, "
                  "G graphics mode" +
                      mouse_note)
      ->type_name("LETTERS");
}

std::optional<std::string> MachineOptions::problem() const {
  const pc::Adapter adapter = *pc::adapter_from_name(adapter_);
  if (!adapter_shows_rows(adapter, std::stoi(rows_))) {
    return "--rows " + rows_ + ": the " + adapter_ + " shows " + describe_rows(adapter);
  }
  for (char letter : letters_) {
    // Both cases are accepted and the first stray letter is named: "Gx" stops at 'x'. No letters
    // at all is fine.
    if (std::string_view("FPGMfpgm").find(letter) == std::string_view::npos) {
      return "--options: '" + std::string(1, letter) + "' is not an option letter (F, P, G or M)";
    }
  }
  return std::nullopt;
}

std::vector<std::string> MachineOptions::notes() const {
  return options_not_applying(*pc::adapter_from_name(adapter_), adapter_, letters_);
}

pc::MachineConfig MachineOptions::machine() const {
  pc::MachineConfig config = pc::MachineConfig::profile(*pc::adapter_from_name(adapter_));
  // Set after the profile, so that the rows asked for replace the profile's own.
  config.text_rows = std::stoi(rows_);
  config.mouse_buttons = 3;
  return config;
}

}  // namespace pcscreen::frontend
