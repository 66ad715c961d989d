// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "pcscreen/far_ptr.hpp"
#include "pcscreen/function_codes.hpp"

namespace pcscreen::host {

// One call as the host passes it: the function code, then its arguments as 16-bit words (a far
// pointer as offset, then segment). Remembers the kinds pushed so that a frame can be checked
// against the function table before it is sent.
class CallFrame {
 public:
  explicit CallFrame(std::int16_t code) : code_(code) {
    words_.push_back(static_cast<std::uint16_t>(code));
  }

  CallFrame& word(std::uint16_t value) {
    words_.push_back(value);
    kinds_ += 'w';
    return *this;
  }
  CallFrame& ptr(FarPtr at) {
    words_.push_back(at.offset);
    words_.push_back(at.segment);
    kinds_ += 'p';
    return *this;
  }

  std::int16_t code() const { return code_; }
  std::span<const std::uint16_t> words() const { return words_; }
  const std::string& kinds() const { return kinds_; }
  bool matches_table() const { return kinds_ == function_arguments(code_); }

 private:
  std::int16_t code_;
  std::vector<std::uint16_t> words_;
  std::string kinds_;
};

}  // namespace pcscreen::host
