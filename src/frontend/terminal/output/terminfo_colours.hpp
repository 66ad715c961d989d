// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace pcscreen::frontend::terminal {

// The `colors` number of a compiled terminal description (the terminfo file format: a header
// of six little-endian 16-bit words, the names, the booleans, a pad byte to an even offset,
// then the numbers, 16-bit in the classic format, 32-bit in the extended one); nothing when
// the bytes are no terminal description or it has no colours entry.
std::optional<int> terminfo_colours(std::span<const std::uint8_t> description);

// Where the terminal description of `term` is looked for, in order: $TERMINFO, ~/.terminfo,
// each folder of $TERMINFO_DIRS, /etc/terminfo, /lib/terminfo, /usr/share/terminfo; in each,
// the subfolder of the name's first letter, or of its hexadecimal code.
std::vector<std::string> terminfo_paths(const std::string& term);

// The `colors` of the first description of `term` found there.
std::optional<int> terminfo_colours_of(const std::string& term);

}  // namespace pcscreen::frontend::terminal
