// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace pcscreen::fuzz {

class EventMachine;

// The terminal input parser under fuzzing: the bytes a terminal might send, arriving in pieces
// at chosen times, with the front end's flushes when a deadline passes. Checks that it never
// stalls (every deadline it asks for lies within its longest timeout, and once time has passed
// every deadline nothing waits), that it consumes every byte (nothing is pending after the
// last flush), that its events stay proportionate to the bytes, and that the PC takes every
// event it makes (each key name is one the keyboard knows).
//
// An input is a sequence of pieces: a byte giving the piece's length (low 5 bits) and the
// pause before it (high 3 bits: 0, 1, 5, 10, 29, 31, 200 or 1100 ms), then that many bytes.
class TerminalInputTarget {
 public:
  TerminalInputTarget();
  ~TerminalInputTarget();
  TerminalInputTarget(const TerminalInputTarget&) = delete;
  TerminalInputTarget& operator=(const TerminalInputTarget&) = delete;

  std::vector<std::string> run(std::span<const std::uint8_t> input);

 private:
  std::unique_ptr<EventMachine> machine_;
};

int terminal_input_one_input(TerminalInputTarget& target, const std::uint8_t* data,
                             std::size_t size);

}  // namespace pcscreen::fuzz
