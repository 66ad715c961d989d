// SPDX-License-Identifier: MIT
#pragma once

#include <functional>

namespace pcscreen::host {
class Session;
}

namespace pcscreen::live {

// A built-in host application: it runs on the session's driver through the typed client, as a
// ported DOS program calls the entry point, until the user quits, and returns its exit status.
// Its key reads reach the user through the keyboard BIOS's input source, which the run loop
// (live) or a key script player (headless) provides.
using Application = std::function<int(host::Session&)>;

}  // namespace pcscreen::live
