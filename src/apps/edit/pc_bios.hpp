// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>
#include <vector>

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::apps::edit {

// The few things the editor asks of the PC's BIOS itself, as a DOS program does where the
// screen driver offers nothing: the Shift keys (the driver's key codes carry no Shift), the
// number of text rows, and a line of text while the driver is suspended.
class PcBios {
 public:
  explicit PcBios(pc::Machine& machine) : machine_(machine) {}

  // INT 16h 02h: whether a Shift key is held.
  bool shift_held();
  // The text rows the adapter can show: 25 everywhere, 43 on an EGA, 28, 43 and 50 on a VGA.
  static std::vector<int> rows_available(bool vga, bool ega);
  // INT 10h: the text mode again with the font that gives `rows` rows. Only while the driver is
  // not started; its next start-up finds the new geometry.
  void set_text_rows(int rows, bool vga);
  // INT 10h: clears the screen and writes the lines from the top, as a program's output.
  void print(const std::vector<std::string_view>& lines);
  // INT 16h 00h: waits for a key.
  void wait_for_key();

 private:
  pc::Machine& machine_;
};

}  // namespace pcscreen::apps::edit
