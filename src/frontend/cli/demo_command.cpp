// SPDX-License-Identifier: MIT
#include "frontend/cli/demo_command.hpp"

#include <exception>
#include <string>

#include "frontend/cli/cli_app.hpp"
#include "frontend/cli/demo_run.hpp"
#include "frontend/cli/screenshot.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/recovery/screen_text.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "pc/core/machine.hpp"
#include "pc/core/machine_config.hpp"

namespace pcscreen::frontend {
namespace {

// The text is read from video memory without painting (in the graphics mode, read back from
// the dots); the picture is painted only for a PNG.
ScreenPicture picture_of(const pc::Machine& machine, const PictureRequest& request) {
  const DisplayHardware hardware = display_hardware_of(machine);
  if (!request.png) return {RgbImage(), screen_text(hardware)};
  RenderOptions render;
  render.cursor = request.cursor;
  ScreenPicture picture = render_display(hardware, render);
  if (!picture.text) picture.text = recovered_screen_text(hardware);
  return picture;
}

}  // namespace

int run_demo_command(const DemoRequest& request, std::ostream& out, std::ostream& err,
                     const CliEnvironment& environment) {
  constexpr const char* kCommand = "pcscreen demo";
  try {
    pc::MachineConfig config = pc::MachineConfig::profile(request.adapter);
    config.text_rows = request.rows;
    // Asking for the mouse puts one on the machine: a two-button mouse and its driver.
    if (request.options.find_first_of("Mm") != std::string::npos) config.mouse_buttons = 2;
    host::Session session(config);
    run_demo_application(session, request.options);

    // The picture is taken while the driver still shows the application's last screen.
    const ScreenPicture picture = picture_of(session.machine(), request.picture);
    if (!request.keep) {
      const std::int16_t status = session.client().terminate();
      if (status != 0) {
        err << kCommand << ": FN_TERMINATE returned status " << status << "\n";
        return kExitFailure;
      }
    }
    deliver_picture(picture, request.picture, environment, kCommand, out, err);
    return kExitSuccess;
  } catch (const std::exception& error) {
    err << kCommand << ": " << error.what() << "\n";
    return kExitFailure;
  }
}

int run_test_card_command(const TestCardRequest& request, std::ostream& out, std::ostream& err,
                          const CliEnvironment& environment) {
  constexpr const char* kCommand = "pcscreen testcard";
  try {
    pc::Machine machine(test_card_machine(request.adapter, request.rows, request.kind));
    draw_test_card(machine, request.kind);
    deliver_picture(picture_of(machine, request.picture), request.picture, environment, kCommand,
                    out, err);
    return kExitSuccess;
  } catch (const std::exception& error) {
    err << kCommand << ": " << error.what() << "\n";
    return kExitFailure;
  }
}

}  // namespace pcscreen::frontend
