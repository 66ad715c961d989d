// SPDX-License-Identifier: MIT
#include "live/run_input.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "pc/keyboard/keyboard.hpp"

namespace pcscreen::live {

// Turns a command-line value into either a script or a problem text, never both: an error returns
// before, or throws out of, the assignment to script. Key names are checked against the keyboard
// here, so one unknown name refuses the whole list, while a list of blanks gives an empty script
// rather than none.
RunInput input_from_key_names(std::string_view names) {
  RunInput input;
  KeyScript script;
  std::size_t at = 0;
  while (at < names.size()) {
    const std::size_t start = names.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    // When no blank follows, find_first_of returns npos, which min turns into the end of the text.
    const std::size_t end = std::min(names.find_first_of(" \t\r\n", start), names.size());
    const std::string name(names.substr(start, end - start));
    if (!pc::Keyboard::knows_name(name)) {
      input.problem = "--keys: unknown key name \"" + name + "\"";
      return input;
    }
    script.push_back(ScriptLine{KeyPress{name}, 0});
    at = end;
  }
  input.script = std::move(script);
  return input;
}

RunInput input_from_script_file(const std::string& path) {
  RunInput input;
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    input.problem = "--script: cannot read " + path + ": " + std::strerror(errno);
    return input;
  }
  std::ostringstream text;
  text << file.rdbuf();
  try {
    input.script = parse_key_script(text.str());
  } catch (const KeyScriptError& e) {
    input.problem = "--script " + path + ": " + e.what();
  }
  return input;
}

}  // namespace pcscreen::live
