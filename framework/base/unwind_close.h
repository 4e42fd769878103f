// Closes a host state (an exchange, an access) when the scope is left by an exception, through
// the path that cannot throw (host/quiet_call.h); the exception under way stays the one the
// user hears of. On the normal way the owner closes by its own call and says so with closed().
#pragma once
#include <exception>
#include <utility>

#include "host/quiet_call.h"

namespace Archi_frame {

template <class F>
class unwind_close {
 public:
  explicit unwind_close(F close)
      : close_(std::move(close)), unwinding_(std::uncaught_exceptions()) {}
  ~unwind_close() {
    if (open_ && std::uncaught_exceptions() > unwinding_) host::call_quietly(close_);
  }
  unwind_close(const unwind_close&) = delete;
  unwind_close& operator=(const unwind_close&) = delete;

  // The owner has closed (or need not): nothing is left to close.
  void closed() { open_ = false; }

 private:
  F close_;
  int unwinding_;  // exceptions under way when the scope began
  bool open_ = true;
};

}  // namespace Archi_frame
