// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "apps/edit/edit_app.hpp"
#include "frontend/render/frames/display_hardware.hpp"
#include "frontend/render/output/text_dump.hpp"
#include "frontend/render/renderer.hpp"
#include "host/session.hpp"
#include "live/key_script.hpp"
#include "live/script_player.hpp"
#include "pc/core/machine.hpp"

namespace pcscreen::apps::edit::testing {

// A folder of its own for each test, removed afterwards. The process id keeps apart the runs
// of the same test in other builds on the same machine.
class TempFolder {
 public:
  // Needs a running test, since the folder's name is built from its suite and name; outside one,
  // current_test_info() is null.
  TempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("pcscreen_edit_") + info->test_suite_name() + "_" +
                       info->name() + "_" + std::to_string(::getpid());
    // Parameterised tests have slashes in their names, as in "Adapters/StatusLineDisplay", which
    // would otherwise make nested folders.
    for (char& c : name) {
      if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    // A run that was killed may have left a folder of the same name. Unlike in the destructor, a
    // failure here throws, so no test starts on old files.
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // A destructor must not throw, so errors of the clean-up are dropped.
    std::error_code ignored;
    // Entries can be removed only from a folder its owner may write to, so the rights are given
    // back in case a test took them away.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // Only forms the path; the file need not exist, which the tests of new files use.
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void write_bytes(const std::string& path, const std::string& bytes) {
  // Binary mode keeps CR and LF as given, and truncation lets a test reset the same file between
  // cases.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A missing file reads as an empty string, just as an empty one does.
inline std::string read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

inline pc::MachineConfig editor_machine(pc::Adapter adapter = pc::Adapter::kVgaColour,
                                        int rows = 25) {
  // The profile sets everything for the adapter first; rows and buttons are then overridden. Three
  // buttons let scripts press left, right and middle.
  pc::MachineConfig config = pc::MachineConfig::profile(adapter);
  config.text_rows = rows;
  config.mouse_buttons = 3;
  return config;
}

// One headless run of the editor on its own PC.
struct EditRun {
  // Held by pointer, so that session and application keep their addresses when the run is returned
  // or moved. The application is declared later and so destroyed first.
  std::unique_ptr<host::Session> session;
  std::unique_ptr<EditorApp> app;
  live::HeadlessRun run;

  frontend::ScreenPicture picture() const {
    frontend::RenderOptions options;
    // The text cursor is left out, so that pictures compare equal wherever it stands.
    options.cursor = false;
    return frontend::render_display(frontend::display_hardware_of(session->machine()), options);
  }
  // Empty when the display is in a graphics mode, which has no text cells.
  std::string text() const {
    const frontend::ScreenPicture shown = picture();
    return shown.text ? frontend::plain_text(*shown.text) : std::string();
  }
};

inline EditRun run_editor(const std::string& file, const std::string& script,
                          const std::string& options = "",
                          const pc::MachineConfig& config = editor_machine(),
                          const host::HostConfig& host_config = {}) {
  EditRun run;
  run.session = std::make_unique<host::Session>(config, host_config);
  run.app = std::make_unique<EditorApp>(EditOptions{file, options});
  // std::ref makes the run use the application kept in EditRun, not a copy, so its document and
  // errors can be inspected afterwards.
  run.run = live::run_headless(*run.session, std::ref(*run.app), live::parse_key_script(script));
  return run;
}

// Whether two pictures show the same: the same pixels, and in text modes the same cells.
inline ::testing::AssertionResult same_screen(const frontend::ScreenPicture& a,
                                              const frontend::ScreenPicture& b) {
  // Sizes come first because the loops below take their bounds from a alone and read b at the same
  // places.
  if (a.image.width() != b.image.width() || a.image.height() != b.image.height()) {
    return ::testing::AssertionFailure() << "the pictures differ in size";
  }
  for (int y = 0; y < a.image.height(); ++y) {
    for (int x = 0; x < a.image.width(); ++x) {
      if (!(a.image.at(x, y) == b.image.at(x, y))) {
        return ::testing::AssertionFailure() << "first differing pixel at " << x << ", " << y;
      }
    }
  }
  if (a.text.has_value() != b.text.has_value()) {
    return ::testing::AssertionFailure() << "one is text, the other graphics";
  }
  // Both are text or both graphics by now, so testing a is enough before reading b's text.
  if (a.text && frontend::plain_text(*a.text) != frontend::plain_text(*b.text)) {
    return ::testing::AssertionFailure() << "the characters differ:\n"
                                         << frontend::plain_text(*a.text) << "\n---\n"
                                         << frontend::plain_text(*b.text);
  }
  return ::testing::AssertionSuccess();
}

}  // namespace pcscreen::apps::edit::testing
