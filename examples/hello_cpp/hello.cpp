// SPDX-License-Identifier: MIT
// hello: start the driver, write a coloured line, wait for a key, end; in C++.
//
//   ./hello                          live in the terminal
//   ./hello --keys Esc --text -      headless: one scripted key, then the last screen
#include <pcscreen/pcscreen.hpp>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  return pcscreen::run_main(argc, argv, [](pcscreen::Session& s) {
    if (s.init("") != 0) return 1;
    const pcscreen::SafeAttributes look = pcscreen::safe_attributes(s);
    (void)s.fill_rect(0, 0, 80, 25, ' ', look.normal);
    (void)pcscreen::draw_frame(s, 0, 0, 48, 5, PCSCREEN_ATTRIBUTE(4, 15),
                               pcscreen::FrameStyle::kSingle, "hello");
    (void)s.write_text(2, 1, "Hello from pcscreen in C++! Press any key.",
                       PCSCREEN_ATTRIBUTE(4, 15));
    const std::uint16_t key = s.get_key();
    char answer[48];
    std::snprintf(answer, sizeof answer, "Key code %03Xh (%s). Goodbye.",
                  static_cast<unsigned>(key), pcscreen::key_name(key).c_str());
    (void)pcscreen::write_padded(s, 2, 3, answer, 44, PCSCREEN_ATTRIBUTE(0, 11));
    return s.terminate() == 0 ? 0 : 1;
  });
}
