// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "live/front_end.hpp"

namespace pcscreen::frontend::terminal {

// Writes what the terminal is sent as an asciicast version 2 file: a header line, then one
// JSON array per write, [seconds since the start, "o", "the bytes"], and [t, "r", "COLSxROWS"]
// for a resize. Bytes that are not UTF-8 are written as U+FFFD, so that the file stays valid.
class AsciicastWriter {
 public:
  AsciicastWriter(const std::filesystem::path& path, int cols, int rows, std::string_view term,
                  live::Clock::time_point start);
  bool good() const { return static_cast<bool>(out_); }

  void output(std::string_view bytes, live::Clock::time_point when);
  void resize(int cols, int rows, live::Clock::time_point when);

  // The JSON string (quotes included) of a run of bytes.
  static std::string json_string(std::string_view bytes);

 private:
  void event(live::Clock::time_point when, std::string_view code, std::string_view data);

  std::ofstream out_;
  live::Clock::time_point start_;
};

}  // namespace pcscreen::frontend::terminal
