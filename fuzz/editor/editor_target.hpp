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

// The editor's inputs from outside: the bytes of the files it opens and the text of key
// scripts. The first byte of an input chooses:
//   even: file bytes (the rest of the input), decoded into lines and encoded again, which must
//         give the same bytes (a file saved unchanged is the file it was), every line inside
//         the text buffer;
//   odd:  a key script (the rest of the input as text), which either parses or is refused
//         with the line that is wrong; a script that parses formats to text that parses to the
//         same events, and the PC takes each of them (all but key names it does not know,
//         which the format leaves to be found when the script is played).
class EditorTarget {
 public:
  EditorTarget();
  ~EditorTarget();
  EditorTarget(const EditorTarget&) = delete;
  EditorTarget& operator=(const EditorTarget&) = delete;

  std::vector<std::string> run(std::span<const std::uint8_t> input);

 private:
  std::unique_ptr<EventMachine> machine_;
};

int editor_one_input(EditorTarget& target, const std::uint8_t* data, std::size_t size);

}  // namespace pcscreen::fuzz
