#include "frontend/terminal/output/terminal_caps.hpp"

#include <gtest/gtest.h>

namespace pcscreen::frontend::terminal {
namespace {

struct EnvironmentCase {
  const char* term;
  const char* colorterm;
  ColourDepth expected;
};

void PrintTo(const EnvironmentCase& c, std::ostream* os) {
  *os << "TERM=" << (c.term ? c.term : "(unset)")
      << " COLORTERM=" << (c.colorterm ? c.colorterm : "(unset)");
}

class ColourDepthFromEnvironment : public testing::TestWithParam<EnvironmentCase> {};

TEST_P(ColourDepthFromEnvironment, FollowsTermAndColorterm) {
  const EnvironmentCase& c = GetParam();
  EXPECT_EQ(colour_depth_from_environment(c.term, c.colorterm), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ColourDepthFromEnvironment,
    testing::Values(EnvironmentCase{"xterm-256color", "truecolor", ColourDepth::kTrueColour},
                    EnvironmentCase{"xterm-256color", "24bit", ColourDepth::kTrueColour},
                    EnvironmentCase{"linux", "truecolor", ColourDepth::kTrueColour},
                    EnvironmentCase{"xterm-256color", nullptr, ColourDepth::k256},
                    EnvironmentCase{"xterm-256color", "yes", ColourDepth::k256},
                    EnvironmentCase{"tmux-256color", "", ColourDepth::k256},
                    EnvironmentCase{"xterm", nullptr, ColourDepth::k256},
                    EnvironmentCase{"screen", nullptr, ColourDepth::k256},
                    EnvironmentCase{"linux", nullptr, ColourDepth::k16},
                    EnvironmentCase{"linux-16color", nullptr, ColourDepth::k16},
                    EnvironmentCase{"vt220", nullptr, ColourDepth::k16},
                    EnvironmentCase{"ansi", nullptr, ColourDepth::k16},
                    EnvironmentCase{"cons25", nullptr, ColourDepth::k16},
                    EnvironmentCase{nullptr, nullptr, ColourDepth::k16},
                    EnvironmentCase{"", nullptr, ColourDepth::k16}));

}  // namespace
}  // namespace pcscreen::frontend::terminal
