// SPDX-License-Identifier: MIT
#include "frontend/terminal/input/terminal_text.hpp"

#include <array>
#include <string>

#include "frontend/render/cp437.hpp"

namespace pcscreen::frontend::terminal {

namespace {

constexpr int kCodes = 256;

// The code of each character of the code page that is not printable ASCII, found by looking
// the character up among the code page's own.
std::optional<int> cp437_code(char32_t code_point) {
  for (int code = 1; code < kCodes; ++code) {
    if (code >= 0x20 && code < 0x7F) continue;
    if (cp437_to_unicode(static_cast<std::uint8_t>(code)) == code_point) return code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<live::InputEvent> text_event(char32_t code_point) {
  if (code_point >= 0x20 && code_point < 0x7F) {
    return live::TextInput{std::string(1, static_cast<char>(code_point))};
  }
  if (code_point < 0x80) return std::nullopt;
  const std::optional<int> code = cp437_code(code_point);
  if (!code) return std::nullopt;
  if (*code >= 0x80) return live::TextInput{std::string(1, static_cast<char>(*code))};
  return live::KeyPress{"Alt+KP" + std::to_string(*code)};
}

}  // namespace pcscreen::frontend::terminal
