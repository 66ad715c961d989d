// SPDX-License-Identifier: MIT
#include <new>
#include <stdexcept>

#include "api/session_impl.hpp"
#include "frontend/render/output/png_io.hpp"
#include "frontend/window/window_front_end.hpp"
#include "host/host_errors.hpp"
#include "live/input_recording.hpp"
#include "live/key_script.hpp"
#include "pc/core/machine_fault.hpp"
#include "pc/keyboard/input_exhausted.hpp"

namespace pcscreen {

// Builds Error, a std::runtime_error with an ErrorCode beside its message, and turns the exception
// now being handled into one. The translator rethrows that exception inside its own try block so
// that the catch clauses can sort it by type. Each clause leaves by throwing, so the function does
// not return normally to its caller.
Error::Error(ErrorCode code, const std::string& message)
    : std::runtime_error(message), code_(code) {}
Error::~Error() = default;

// The internal failures, most specific first.
void Session::Impl::rethrow_as_error() {
  try {
    // A bare throw needs an exception in flight, so this may only be called while one is being
    // handled; otherwise the program terminates.
    throw;
  } catch (const Error&) {
    // Passed on untouched: Error is itself a std::exception, and a later clause would replace its
    // code with kInternal.
    throw;
  } catch (const std::bad_alloc&) {
    throw Error(ErrorCode::kOutOfMemory, "out of memory");
  } catch (const pc::InputExhausted& e) {
    throw Error(ErrorCode::kInputExhausted, e.what());
  } catch (const pc::MachineFault& e) {
    throw Error(ErrorCode::kMachineFault, e.what());
  } catch (const host::HostError& e) {
    throw Error(ErrorCode::kHostMisuse, e.what());
  } catch (const live::KeyScriptError& e) {
    throw Error(ErrorCode::kBadArgument, e.what());
  } catch (const frontend::PngError& e) {
    throw Error(ErrorCode::kIo, e.what());
  } catch (const live::InputRecordingError& e) {
    throw Error(ErrorCode::kIo, e.what());
  } catch (const frontend::window::WindowUnavailable& e) {
    throw Error(ErrorCode::kNotSupported, e.what());
  } catch (const std::length_error& e) {
    throw Error(ErrorCode::kAllocation, e.what());
  } catch (const std::invalid_argument& e) {
    throw Error(ErrorCode::kBadArgument, e.what());
  } catch (const std::exception& e) {
    throw Error(ErrorCode::kInternal, e.what());
  } catch (...) {
    throw Error(ErrorCode::kInternal, "an unknown exception");
  }
}

}  // namespace pcscreen
