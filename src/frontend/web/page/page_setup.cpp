// SPDX-License-Identifier: MIT
#include "frontend/web/page/page_setup.hpp"

#include "frontend/render/frames/display_rows.hpp"

namespace pcscreen::frontend::web {

pc::MachineConfig page_machine(const PageSetup& setup) {
  const std::optional<pc::Adapter> adapter = pc::adapter_from_name(setup.adapter);
  if (!adapter) throw PageSetupError("no adapter is called \"" + setup.adapter + "\"");
  if (!adapter_shows_rows(*adapter, setup.rows)) {
    throw PageSetupError("the " + setup.adapter + " shows " + describe_rows(*adapter) + ", not " +
                         std::to_string(setup.rows));
  }
  pc::MachineConfig config = pc::MachineConfig::profile(*adapter);
  config.text_rows = setup.rows;
  const bool live = setup.app == "keys" || setup.app == "edit";
  // As the command line does: the demo has a mouse only when its options ask for one.
  if (live) {
    config.mouse_buttons = 3;
  } else if (setup.options.find_first_of("Mm") != std::string::npos) {
    config.mouse_buttons = 2;
  }
  return config;
}

}  // namespace pcscreen::frontend::web
