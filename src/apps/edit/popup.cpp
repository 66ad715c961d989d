// SPDX-License-Identifier: MIT
#include "apps/edit/popup.hpp"

#include <exception>
#include <string>

#include "apps/edit/screen.hpp"
#include "apps/edit/window_memory.hpp"

namespace pcscreen::apps::edit {
namespace {

// Code page 437's double-line box.
constexpr char kTopLeft = '\xC9';
constexpr char kTopRight = '\xBB';
constexpr char kBottomLeft = '\xC8';
constexpr char kBottomRight = '\xBC';
constexpr char kHorizontal = '\xCD';
constexpr char kVertical = '\xBA';

}  // namespace

Popup::Popup(Screen& screen, WindowMemory& memory, Rect rect, std::uint16_t attribute, int planes)
    : screen_(screen),
      memory_(memory),
      rect_(rect),
      exceptions_at_open_(std::uncaught_exceptions()) {
  const std::uint32_t size =
      screen.measure_window(rect.col, rect.row, rect.width, rect.height, planes);
  record_ = memory.take(size);
  if (record_.is_null()) {
    // Nothing is drawn without a window: it would be drawn over what it cannot put back.
    screen.report("there is no room for a window record of " + std::to_string(size) + " bytes");
    return;
  }
  screen.open_window(record_, attribute);
  screen.swap_window(record_);
}

Popup::~Popup() {
  if (record_.is_null()) return;
  // A run that ends by an exception (a key script played out, a machine fault) leaves the
  // screen as it stands, so that it can be looked at; the driver is not called again.
  if (std::uncaught_exceptions() > exceptions_at_open_) return;
  screen_.swap_window(record_);
  screen_.close_window(record_);
  memory_.give_back(record_);
}

void draw_frame(Screen& screen, const Rect& rect, std::uint16_t attribute, std::string_view title) {
  if (rect.width < 2 || rect.height < 2) return;
  const auto inner = static_cast<std::size_t>(rect.width - 2);
  std::string top(1, kTopLeft);
  top += std::string(inner, kHorizontal);
  top += kTopRight;
  if (!title.empty()) {
    std::string label(" ");
    label.append(title.substr(0, inner > 2 ? inner - 2 : 0)).append(" ");
    if (label.size() <= inner) top.replace(1 + (inner - label.size()) / 2, label.size(), label);
  }
  screen.write(rect.col, rect.row, top, attribute);
  for (int r = 1; r + 1 < rect.height; ++r) {
    screen.write(rect.col, rect.row + r, std::string(1, kVertical), attribute);
    screen.fill(rect.col + 1, rect.row + r, rect.width - 2, 1, ' ', attribute);
    screen.write(rect.col + rect.width - 1, rect.row + r, std::string(1, kVertical), attribute);
  }
  std::string bottom(1, kBottomLeft);
  bottom += std::string(inner, kHorizontal);
  bottom += kBottomRight;
  screen.write(rect.col, rect.row + rect.height - 1, bottom, attribute);
}

}  // namespace pcscreen::apps::edit
