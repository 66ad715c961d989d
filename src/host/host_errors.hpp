// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace pcscreen::host {

// A misuse of the host's services by the driver (a bad free, an unlock of the wrong block).
class HostError : public std::runtime_error {
 public:
  explicit HostError(const std::string& what) : std::runtime_error(what) {}
};

// Every misuse is recorded, so a test can show that none happened; optionally it also throws,
// to stop a run at the first one.
class HostErrorLog {
 public:
  explicit HostErrorLog(bool throw_on_error) : throw_on_error_(throw_on_error) {}

  void report(std::string message) {
    messages_.push_back(message);
    if (throw_on_error_) throw HostError(messages_.back());
  }
  const std::vector<std::string>& messages() const { return messages_; }
  void clear() { messages_.clear(); }

 private:
  bool throw_on_error_;
  std::vector<std::string> messages_;
};

}  // namespace pcscreen::host
