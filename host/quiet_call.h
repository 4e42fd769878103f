// Host calls that may not throw: those made while a destructor runs (unlocks, releases, closes)
// and every release of what the host handed out. What such a call raises (a processor fault
// translated into an exception, the host out of memory) stays here, the first failure only,
// until the callback's guard takes it and shows it once the callback has unwound.
#pragma once
#include <exception>

namespace host {

struct kept_failure {
  std::exception_ptr error;      // null: nothing failed
  bool while_unwinding = false;  // another exception was under way when it failed
};

namespace detail {
// Everything runs on the host's thread, inside one callback at a time.
inline kept_failure kept;
}  // namespace detail

// Inside a catch clause: keeps the exception being handled, unless a failure is kept already.
inline void keep_current_failure() noexcept {
  if (detail::kept.error) return;
  detail::kept.error = std::current_exception();
  // The exception being handled is caught, so it does not count; any other is still under way.
  detail::kept.while_unwinding = std::uncaught_exceptions() > 0;
}

// The failure kept (if any); none is kept afterwards.
inline kept_failure take_kept_failure() noexcept {
  kept_failure taken = detail::kept;
  detail::kept = {};
  return taken;
}

inline bool failure_kept() noexcept { return detail::kept.error != nullptr; }

// Makes the call; what it raises is kept. True when it raised nothing.
template <class F>
bool call_quietly(F&& call) noexcept {
  try {
    call();
    return true;
  } catch (...) {
    keep_current_failure();
    return false;
  }
}

// A release (a kill, a free, a disposal). A fault comes on entry to the host's call, before it
// did anything, so a release that raised is asked once more: what it frees is not left behind.
template <class F>
void release_quietly(F&& release) noexcept {
  if (!call_quietly(release)) call_quietly(release);
}

}  // namespace host
