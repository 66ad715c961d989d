// SPDX-License-Identifier: MIT
#include "frontend/terminal/asciicast_writer.hpp"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace pcscreen::frontend::terminal {

namespace {

// The length of the UTF-8 sequence at the front of `bytes`, or 0 when it is malformed.
std::size_t utf8_length(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes[0]);
  std::size_t length = 0;
  // The byte is read unconditionally, so the caller must pass at least one.
  if (lead < 0x80) return 1;
  // 0xC0 and 0xC1 could only begin overlong forms, and leads above 0xF4 would pass U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  // A sequence cut off by the end of the bytes counts as malformed.
  if (bytes.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((static_cast<unsigned char>(bytes[i]) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

AsciicastWriter::AsciicastWriter(const std::filesystem::path& path, int cols, int rows,
                                 std::string_view term, live::Clock::time_point start)
    : out_(path, std::ios::binary | std::ios::trunc), start_(start) {
  // The timestamp is wall-clock time, while events are timed from start_ on the live clock. If the
  // file did not open, these writes do nothing and good() returns false.
  out_ << "{\"version\": 2, \"width\": " << cols << ", \"height\": " << rows
       << ", \"timestamp\": " << std::time(nullptr) << ", \"env\": {\"TERM\": " << json_string(term)
       << "}}\n";
  out_.flush();
}

std::string AsciicastWriter::json_string(std::string_view bytes) {
  std::string out = "\"";
  while (!bytes.empty()) {
    const auto c = static_cast<unsigned char>(bytes[0]);
    const std::size_t length = utf8_length(bytes);
    if (length == 0) {
      out += "\\ufffd";
      bytes.remove_prefix(1);
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", c);
      out += buf;
    } else {
      out.append(bytes.substr(0, length));
    }
    bytes.remove_prefix(length);
  }
  return out + "\"";
}

void AsciicastWriter::event(live::Clock::time_point when, std::string_view code,
                            std::string_view data) {
  const double seconds = std::chrono::duration<double>(when - start_).count();
  char time[32];
  // A time before the start is written as 0, so no event has a negative time.
  std::snprintf(time, sizeof time, "%.6f", seconds < 0 ? 0.0 : seconds);
  // The code is written without escaping, so it must need none, as with the "o" and "r" passed
  // below.
  out_ << '[' << time << ", \"" << code << "\", " << json_string(data) << "]\n";
  // Flushing after each event hands complete lines to the system, so a recording that is cut short
  // keeps the events already written.
  out_.flush();
}

void AsciicastWriter::output(std::string_view bytes, live::Clock::time_point when) {
  if (!bytes.empty()) event(when, "o", bytes);
}

void AsciicastWriter::resize(int cols, int rows, live::Clock::time_point when) {
  event(when, "r", std::to_string(cols) + "x" + std::to_string(rows));
}

}  // namespace pcscreen::frontend::terminal
