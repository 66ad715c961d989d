// SPDX-License-Identifier: MIT
// The functions the page's JavaScript module calls: a set-up run live on the page, and the
// same run headless from a key script (how the module runs under Node).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "apps/registry.hpp"
#include "frontend/cli/demo_run.hpp"
#include "frontend/cli/test_card.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/text_dump.hpp"
#include "frontend/render/recovery/screen_text.hpp"
#include "frontend/render/renderer.hpp"
#include "frontend/web/live_page.hpp"
#include "frontend/web/page/page_setup.hpp"
#include "frontend/web/page_frame.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"
#include "pc/core/machine.hpp"

// clang-format off
EM_JS(void, pcscreen_page_show, (const std::uint8_t* pixels, int width, int height), {
  if (Module.page) Module.page.frame(pixels, width, height, 0, height);
});
// clang-format on

namespace pcscreen::frontend::web {
namespace {

// The status a run gives back when it could not start; the message says why.
constexpr int kSetupFailed = -1;

PageSetup setup_of(const char* app, const char* adapter, int rows, const char* options,
                   const char* file) {
  // The module's file system starts with a umask of 777, which would leave the files the
  // editor makes readable by nobody, the page included: the usual 022 instead.
  ::umask(022);
  PageSetup setup;
  if (app != nullptr && *app != '\0') setup.app = app;
  if (adapter != nullptr && *adapter != '\0') setup.adapter = adapter;
  setup.rows = rows;
  if (options != nullptr) setup.options = options;
  if (file != nullptr) setup.file = file;
  return setup;
}

// A copy the caller releases with free(), as the module does.
char* malloc_copy(const std::string& text) {
  char* out = static_cast<char*>(std::malloc(text.size() + 1));
  if (out != nullptr) std::memcpy(out, text.c_str(), text.size() + 1);
  return out;
}

void keep_message(const std::string& text, char* message, int size) {
  if (message == nullptr || size <= 0) return;
  const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  std::memcpy(message, text.data(), n);
  message[n] = '\0';
}

// The screen a still set-up (demo, test card) leaves, as the native tool's PNG shows it.
// The screen's picture, and its text: in the graphics mode the text read back from its dots.
ScreenPicture picture_with_text(const DisplayHardware& hardware) {
  ScreenPicture picture = render_display(hardware);
  if (!picture.text) picture.text = recovered_screen_text(hardware);
  return picture;
}

ScreenPicture still_picture(const PageSetup& setup) {
  const pc::MachineConfig config = page_machine(setup);
  if (setup.app == "demo") {
    host::Session session(config);
    run_demo_application(session, setup.options);
    return picture_with_text(display_hardware_of(session.machine()));
  }
  const TestCardKind kind = setup.options.find_first_of("Gg") != std::string::npos
                                ? TestCardKind::kPlanar
                                : TestCardKind::kText;
  pc::Machine machine(test_card_machine(config.adapter, setup.rows, kind));
  draw_test_card(machine, kind);
  return picture_with_text(display_hardware_of(machine));
}

live::Application live_application(const PageSetup& setup) {
  const std::optional<apps::AppEntry> entry = apps::find_app(setup.app);
  if (!entry) throw PageSetupError("no application is called \"" + setup.app + "\"");
  apps::AppArguments arguments{.options = setup.options, .files = {}};
  if (!setup.file.empty()) arguments.files.push_back(setup.file);
  if (arguments.files.size() < entry->files)
    throw PageSetupError("the " + setup.app + " application needs a file to work on");
  return entry->make(arguments);
}

}  // namespace
}  // namespace pcscreen::frontend::web

using namespace pcscreen::frontend::web;

extern "C" {

// Runs the set-up on the page until it ends: the demo and test card show their screen and
// return at once, keys and edit run live until they exit or the page stops them. Returns the
// exit status, or -1 with the reason in `message`.
EMSCRIPTEN_KEEPALIVE int pcscreen_page_run(const char* app, const char* adapter, int rows,
                                           const char* options, const char* file, char* message,
                                           int message_size) {
  try {
    const PageSetup setup = setup_of(app, adapter, rows, options, file);
    if (setup.app == "demo" || setup.app == "testcard") {
      const pcscreen::frontend::ScreenPicture picture = still_picture(setup);
      PageFrame frame;
      frame.copy(picture.image, pcscreen::frontend::LineBand{0, picture.image.height()});
      pcscreen_page_show(frame.pixels(), frame.width(), frame.height());
      return 0;
    }
    const pcscreen::live::Application application = live_application(setup);
    pcscreen::host::Session session(page_machine(setup));
    return run_session_on_page(session, application).status;
  } catch (const std::exception& error) {
    keep_message(error.what(), message, message_size);
    return kSetupFailed;
  }
}

// Runs the set-up headless with `script` (a key script's text) as its only input and returns
// the screen it leaves as text, one line per row (free() it); null with the reason in
// `message` when the run failed or a graphics screen has no text to read back.
EMSCRIPTEN_KEEPALIVE char* pcscreen_page_headless_text(const char* app, const char* adapter,
                                                       int rows, const char* options,
                                                       const char* file, const char* script,
                                                       char* message, int message_size) {
  try {
    const PageSetup setup = setup_of(app, adapter, rows, options, file);
    pcscreen::frontend::ScreenPicture picture;
    if (setup.app == "demo" || setup.app == "testcard") {
      picture = still_picture(setup);
    } else {
      pcscreen::host::Session session(page_machine(setup));
      pcscreen::live::run_headless(session, live_application(setup),
                                   pcscreen::live::parse_key_script(script ? script : ""));
      picture = picture_with_text(pcscreen::frontend::display_hardware_of(session.machine()));
    }
    if (!picture.text) throw PageSetupError("the screen shows graphics, so there is no text");
    return malloc_copy(pcscreen::frontend::plain_text(*picture.text));
  } catch (const std::exception& error) {
    keep_message(error.what(), message, message_size);
    return nullptr;
  }
}

}  // extern "C"
