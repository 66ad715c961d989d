// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pcscreen::frontend {

// The character a code of the PC's character set (code page 437) shows on the screen.
// 00h shows nothing and maps to a space; 01h-1Fh and 7Fh are the PC's graphic symbols (faces,
// card suits, arrows), not control codes; FFh is a no-break space.
char32_t cp437_to_unicode(std::uint8_t code);

// Appends the UTF-8 encoding of one code point.
void append_utf8(std::string& out, char32_t code_point);

// The UTF-8 text of a run of character codes.
std::string cp437_to_utf8(const std::string& codes);

// The character codes of UTF-8 text, for text that a program writes to the PC's screen. A
// character the code page lacks becomes '?'; so does a malformed UTF-8 sequence.
std::string cp437_from_utf8(std::string_view text);

}  // namespace pcscreen::frontend
