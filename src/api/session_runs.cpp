#include <deque>

#include "api/session_impl.hpp"
#include "pc/machine.hpp"

namespace pcscreen {

int Session::run_headless(const Program& program, const std::vector<std::string>& keys) {
  impl_->play_keys({keys.begin(), keys.end()});
  return run_headless(program);
}

int Session::run_headless(const Program& program) {
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  return program(*this);
}

int Session::run_terminal(const Program& program) {
  if (!program) throw Error(ErrorCode::kNullArgument, "a program to run is needed");
  throw Error(ErrorCode::kNotSupported, "this build of pcscreen has no terminal front end");
}

}  // namespace pcscreen
