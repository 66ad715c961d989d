// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "frontend/cli/demo_run.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"

// Option M asks the driver for the mouse. Whether or not the machine has one, the demo runs to
// the same picture: the mouse cursor stays hidden and nothing of it is left on the screen.
namespace pcscreen::frontend {
namespace {

struct MouseOption {
  const char* what;
  pc::Adapter adapter;
  int mouse_buttons;
  const char* options;
  const char* plain_options;  // the same run without M
};

class DemoMouseOption : public testing::TestWithParam<MouseOption> {};

// The demo run on a fresh session of the adapter, and the picture it leaves.
struct DemoRun {
  std::unique_ptr<host::Session> session;
  ScreenPicture picture;
};

DemoRun run_demo(pc::Adapter adapter, int mouse_buttons, const char* options) {
  pc::MachineConfig config = pc::MachineConfig::profile(adapter);
  config.mouse_buttons = mouse_buttons;
  DemoRun run{std::make_unique<host::Session>(config), {}};
  run_demo_application(*run.session, options);
  RenderOptions render;
  render.cursor = false;
  run.picture = render_display(display_hardware_of(run.session->machine()), render);
  return run;
}

TEST_P(DemoMouseOption, GivesThePictureOfTheRunWithoutIt) {
  const MouseOption& c = GetParam();
  const DemoRun plain = run_demo(c.adapter, 0, c.plain_options);
  const DemoRun run = run_demo(c.adapter, c.mouse_buttons, c.options);
  EXPECT_TRUE(run.picture.image == plain.picture.image);
  EXPECT_EQ(run.picture.text.has_value(), plain.picture.text.has_value());

  pc::MouseDriver& mouse = run.session->machine().mouse();
  EXPECT_EQ(mouse.present(), c.mouse_buttons > 0);
  EXPECT_FALSE(mouse.visible());
  EXPECT_FALSE(mouse.cursor_drawn());
  // The driver answers for the mouse: -1 without one, a reading with one.
  const auto state = run.session->client().mouse_state();
  EXPECT_EQ(run.session->client().status(), c.mouse_buttons > 0 ? 0 : -1);
  if (c.mouse_buttons > 0) {
    EXPECT_EQ(state.button_count, c.mouse_buttons);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Machines, DemoMouseOption,
    testing::Values(MouseOption{"vga_no_mouse", pc::Adapter::kVgaColour, 0, "M", ""},
                    MouseOption{"vga_two_buttons", pc::Adapter::kVgaColour, 2, "M", ""},
                    MouseOption{"cga_no_mouse", pc::Adapter::kCga, 0, "m", ""},
                    MouseOption{"mda_no_mouse", pc::Adapter::kMda, 0, "M", ""},
                    MouseOption{"vga_graphics_no_mouse", pc::Adapter::kVgaColour, 0, "GM", "G"},
                    MouseOption{"vga_graphics_two_buttons", pc::Adapter::kVgaColour, 2, "GM", "G"}),
    [](const testing::TestParamInfo<MouseOption>& p) { return std::string(p.param.what); });

}  // namespace
}  // namespace pcscreen::frontend
