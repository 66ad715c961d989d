// SPDX-License-Identifier: MIT
// Replays files through a fuzz target's entry function without libFuzzer: each committed
// corpus input and reproducer runs as the fuzzer ran it, and a broken invariant aborts.
//
//   pcscreen_fuzz_replay TARGET PATH...   (PATH a file or a folder of files)
//   pcscreen_fuzz_replay --operations PATH...   the most door operations per call, by code
// With PCSCREEN_FUZZ_NARRATE set, every driver call and event of the inputs is printed.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "driver_calls/driver_call_runner.hpp"
#include "editor/editor_target.hpp"
#include "terminal_input/terminal_input_target.hpp"
#include "vga/vga_differential.hpp"

namespace {

using namespace pcscreen::fuzz;

std::vector<std::filesystem::path> files_of(const char* path) {
  std::vector<std::filesystem::path> files;
  if (std::filesystem::is_directory(path)) {
    for (const auto& entry : std::filesystem::directory_iterator(path))
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
        files.push_back(entry.path());
      }
  } else {
    files.emplace_back(path);
  }
  return files;
}

std::vector<std::uint8_t> bytes_of(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s driver_calls|vga|terminal_input|editor|--operations PATH...\n",
                 argv[0]);
    return 2;
  }
  const std::string_view target = argv[1];
  DriverCallRunner runner;
  if (std::getenv("PCSCREEN_FUZZ_NARRATE") != nullptr) runner.narrate_to(stderr);
  VgaDifferential vga;
  TerminalInputTarget terminal_input;
  EditorTarget editor;
  unsigned count = 0;
  for (int i = 2; i < argc; ++i) {
    for (const auto& file : files_of(argv[i])) {
      const std::vector<std::uint8_t> bytes = bytes_of(file);
      std::fprintf(stderr, "%s\n", file.c_str());
      if (target == "driver_calls" || target == "--operations") {
        driver_calls_one_input(runner, bytes.data(), bytes.size());
      } else if (target == "vga") {
        vga_one_input(vga, bytes.data(), bytes.size());
      } else if (target == "terminal_input") {
        terminal_input_one_input(terminal_input, bytes.data(), bytes.size());
      } else if (target == "editor") {
        editor_one_input(editor, bytes.data(), bytes.size());
      } else {
        std::fprintf(stderr, "unknown target %s\n", argv[1]);
        return 2;
      }
      ++count;
    }
  }
  if (target == "--operations") {
    for (std::size_t c = 0; c < runner.most_operations().size(); ++c)
      std::printf("%3d %llu\n", static_cast<int>(c) - 3,
                  static_cast<unsigned long long>(runner.most_operations()[c]));
  }
  std::fprintf(stderr, "%u inputs replayed, no invariant broken\n", count);
  return 0;
}
