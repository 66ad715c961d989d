// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "apps/edit/document/text_buffer.hpp"
#include "apps/edit/document/text_codec.hpp"

namespace pcscreen::apps::edit {

// The text being edited and the file it belongs to.
struct Document {
  TextBuffer text;
  TextFormat format;  // how it is written back
  std::string path;   // empty for a text not yet saved
  bool modified = false;

  std::string title() const { return path.empty() ? std::string("(untitled)") : path; }
};

}  // namespace pcscreen::apps::edit
