// Runs a step back (a close of a host state, a release of what the host handed out) when the
// scope is left by an exception, through the path that cannot throw (host/quiet_call.h); the
// exception under way stays the one the user hears of. On the normal way the owner takes the
// step itself, or keeps what it holds, and says so with dismiss().
#pragma once
#include <exception>
#include <utility>

#include "host/quiet_call.h"

namespace Archi_frame {

template <class F>
class on_unwind {
 public:
  explicit on_unwind(F step) : step_(std::move(step)), unwinding_(std::uncaught_exceptions()) {}
  ~on_unwind() {
    if (armed_ && std::uncaught_exceptions() > unwinding_) host::call_quietly(step_);
  }
  on_unwind(const on_unwind&) = delete;
  on_unwind& operator=(const on_unwind&) = delete;

  void dismiss() { armed_ = false; }

 private:
  F step_;
  int unwinding_;  // exceptions under way when the scope began
  bool armed_ = true;
};

}  // namespace Archi_frame
