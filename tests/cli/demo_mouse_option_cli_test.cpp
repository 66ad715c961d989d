// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/cli/cli_app.hpp"

// `pcscreen demo --options M` puts a mouse on the machine and asks the driver for it; the
// screen it prints is the one the demo prints without the mouse.
namespace pcscreen::frontend {
namespace {

struct Printed {
  int status = -1;
  std::string out;
  std::string err;
};

Printed demo(std::vector<std::string> args) {
  args.insert(args.begin(), {"pcscreen", "demo", "--text", "--no-png"});
  std::vector<const char*> argv;
  for (const std::string& arg : args)
    argv.push_back(arg.c_str());
  std::ostringstream out;
  std::ostringstream err;
  Printed p;
  p.status = run_cli(static_cast<int>(argv.size()), argv.data(), out, err, CliEnvironment{});
  p.out = out.str();
  p.err = err.str();
  return p;
}

TEST(CliDemoMouse, OptionMPrintsTheSameScreenOnEveryAdapter) {
  for (const char* adapter : {"vga", "cga", "mda", "ega", "mcga"}) {
    SCOPED_TRACE(adapter);
    const Printed plain = demo({"--adapter", adapter});
    ASSERT_EQ(plain.status, 0) << plain.err;
    for (const char* options : {"M", "m", "MP"}) {
      const Printed with_mouse = demo({"--adapter", adapter, "--options", options});
      EXPECT_EQ(with_mouse.status, 0) << with_mouse.err;
      EXPECT_EQ(with_mouse.err, "");
      if (std::string(options) == "MP") continue;  // black and white changes the attributes
      EXPECT_EQ(with_mouse.out, plain.out) << "options " << options;
    }
  }
}

}  // namespace
}  // namespace pcscreen::frontend
