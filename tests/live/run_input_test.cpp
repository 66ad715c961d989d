// SPDX-License-Identifier: MIT
// The input of a headless run as `--keys` gives it: every blank-separated name is one key
// press, in order; an unknown name refuses the whole value with its name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "live/run_input.hpp"

namespace pcscreen::live {
namespace {

KeyScript presses(const std::vector<std::string>& names) {
  KeyScript script;
  for (const std::string& name : names)
    script.push_back(ScriptLine{KeyPress{name}, 0});
  return script;
}

struct KeysCase {
  const char* value;
  std::vector<std::string> names;
};

TEST(RunInputKeys, EachNameIsOneKeyPressInOrder) {
  for (const KeysCase& c : {
           KeysCase{"Enter", {"Enter"}},
           KeysCase{"Down Down Enter", {"Down", "Down", "Enter"}},
           KeysCase{"  Alt+F\tx\r\nEsc  ", {"Alt+F", "x", "Esc"}},
           KeysCase{"", {}},
           KeysCase{" \t\n", {}},
       }) {
    SCOPED_TRACE(c.value);
    const RunInput input = input_from_key_names(c.value);
    EXPECT_EQ(input.problem, "");
    ASSERT_TRUE(input.script.has_value());
    EXPECT_EQ(*input.script, presses(c.names));
  }
}

TEST(RunInputKeys, AnUnknownNameRefusesTheWholeValue) {
  const RunInput input = input_from_key_names("Down Hyper+Q Enter");
  EXPECT_FALSE(input.script.has_value());
  EXPECT_EQ(input.problem, "--keys: unknown key name \"Hyper+Q\"");
}

}  // namespace
}  // namespace pcscreen::live
