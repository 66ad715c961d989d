// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pcscreen::host {
class Session;
}

namespace pcscreen::apps::keys {

// The key and mouse tester. It starts the driver with `options` (plus M: it always wants the
// mouse), and for every key shows the word the PC's keyboard put in the BIOS buffer (scan code
// and character) and the KeyCode the driver translated it into, newest at the bottom of a
// scrolling list; the mouse's cell and buttons stay on their own line. A key the driver
// translates into no KeyCode beeps. Alt+X quits.
int run_keys(host::Session& session, std::string_view options);

// The name of a KeyCode as the list shows it: "Enter", "Alt+X", "F10", "'a'", "Mouse click",
// "none": a printable character quoted, anything else by pcscreen::key_name.
std::string key_code_name(std::uint16_t code);

}  // namespace pcscreen::apps::keys
