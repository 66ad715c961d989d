// SPDX-License-Identifier: MIT
#include "terminal_input/terminal_input_target.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "frontend/terminal/input/terminal_input_parser.hpp"
#include "live/input_event.hpp"
#include "live/key_script.hpp"
#include "support/byte_source.hpp"
#include "support/event_machine.hpp"

namespace pcscreen::fuzz {

namespace {

using frontend::terminal::TerminalInputParser;
using std::chrono::milliseconds;

// The top three bits of a piece's head byte index this table, so it needs all eight entries. Head
// 0xA3 gives index 5, a 31 ms pause, and a length of 3. Reordering the entries changes what saved
// inputs replay.
constexpr std::array<int, 8> kPausesMs{0, 1, 5, 10, 29, 31, 200, 1100};
constexpr auto kLongestWait =
    std::max(TerminalInputParser::kEscapeTimeout, TerminalInputParser::kPasteTimeout);

}  // namespace

TerminalInputTarget::TerminalInputTarget() : machine_(std::make_unique<EventMachine>()) {}
// Defined here because the header only forward-declares EventMachine, and unique_ptr needs the
// complete type to delete it.
TerminalInputTarget::~TerminalInputTarget() = default;

std::vector<std::string> TerminalInputTarget::run(std::span<const std::uint8_t> input) {
  std::vector<std::string> found;
  TerminalInputParser parser;
  std::vector<live::InputEvent> events;
  // Simulated time: it moves only by the pauses in the input, so a replay takes the same path
  // whatever the real clock does.
  live::Clock::time_point now{};
  std::size_t bytes = 0;
  ByteSource in(input);
  const auto check_deadline = [&] {
    const auto deadline = parser.pending_deadline();
    if (deadline && *deadline > now + kLongestWait) {
      found.emplace_back("a deadline past the parser's longest timeout: it would stall");
    }
  };
  while (!in.empty()) {
    const std::uint8_t head = in.byte();
    const auto pause = milliseconds(kPausesMs[head >> 5]);
    std::string piece;
    // Stopping at the end of input keeps ByteSource's zeros past the end out of a cut-off last
    // piece.
    for (unsigned i = 0; i < (head & 0x1Fu) && !in.empty(); ++i)
      piece.push_back(static_cast<char>(in.byte()));
    // The front end flushes when a deadline passes before the next bytes come.
    const auto deadline = parser.pending_deadline();
    now += pause;
    // Flushing before the feed keeps expired bytes from joining the new piece; a deadline equal to
    // now counts as passed.
    if (deadline && *deadline <= now) parser.flush_pending(events);
    parser.feed(piece, now, events);
    bytes += piece.size();
    check_deadline();
  }
  parser.flush_pending(events);
  if (parser.pending_deadline()) found.emplace_back("bytes still pending after the last flush");
  // One event per byte at most, with room for what a lone ESC or a cut sequence gives.
  if (events.size() > bytes + 2) {
    found.push_back(std::to_string(events.size()) + " events from " + std::to_string(bytes) +
                    " bytes");
  }
  machine_->reset();
  for (const live::InputEvent& event : events) {
    const EventMachine::Fed fed = machine_->feed(event, found);
    // Any fault worth reporting is already in `found`, added by feed.
    if (fed == EventMachine::Fed::kEnded) break;
    if (fed == EventMachine::Fed::kRefused) {
      found.push_back("the PC does not take an event the parser made: " +
                      live::format_event(event));
      break;
    }
  }
  return found;
}

int terminal_input_one_input(TerminalInputTarget& target, const std::uint8_t* data,
                             std::size_t size) {
  const std::vector<std::string> found = target.run(std::span<const std::uint8_t>(data, size));
  if (found.empty()) return 0;
  for (const std::string& f : found)
    std::fprintf(stderr, "terminal input: %s\n", f.c_str());
  // Aborting makes the fuzzer record the input as a crash.
  std::abort();
}

}  // namespace pcscreen::fuzz
