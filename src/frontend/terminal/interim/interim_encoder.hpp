#pragma once

#include <optional>
#include <string>

#include "frontend/render/text_dump.hpp"
#include "frontend/render/text_screen.hpp"

namespace pcscreen::pc {
class Machine;
}

namespace pcscreen::frontend::terminal {

// A plain stand-in for the terminal encoder while it is being built: repaints the whole text
// screen whenever anything on it changed. Removed when the encoder arrives.
class InterimEncoder {
 public:
  InterimEncoder(ColourDepth depth, int cols, int rows) : depth_(depth), cols_(cols), rows_(rows) {}
  std::string update(const pc::Machine& machine);
  void invalidate() { last_.reset(); }
  void resize(int cols, int rows) {
    cols_ = cols;
    rows_ = rows;
    invalidate();
  }

 private:
  ColourDepth depth_;
  int cols_;
  int rows_;
  std::optional<std::string> last_;
};

}  // namespace pcscreen::frontend::terminal
