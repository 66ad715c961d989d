// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "apps/edit/ui/ui.hpp"

namespace pcscreen::apps::edit {

enum class MessageKind { kInformation, kError };

// A message in a popup window until the user presses Enter, Esc or Space or clicks. An error
// beeps (FN_BEEP) and shows in the error colours.
void message_box(Ui& ui, std::string_view title, const std::vector<std::string>& lines,
                 MessageKind kind = MessageKind::kInformation);

enum class Answer { kYes, kNo, kCancel };
// A question with the answers Yes (Y or Enter), No (N) and Cancel (Esc).
Answer ask(Ui& ui, std::string_view title, const std::vector<std::string>& lines);

// A one-line text field: the text the user confirmed with Enter, or empty after Esc.
std::optional<std::string> input_box(Ui& ui, std::string_view title, std::string_view prompt,
                                     std::string initial);

}  // namespace pcscreen::apps::edit
