// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

#include "pcscreen/far_ptr.hpp"

namespace pcscreen::host {

// "SSSS:OOOO", the way a far address is written in the host's messages.
inline std::string far_text(FarPtr p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04X:%04X", p.segment, p.offset);
  return buf;
}

}  // namespace pcscreen::host
