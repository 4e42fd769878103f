/*
 * Opens a host undo step in the constructor and closes it at most once: opened_ is cleared before
 * the closing call, so a refusal there cannot lead to a second one.
 */
#include "framework/app/undo_guard.h"

#include <exception>

#include "framework/base/charset.h"
#include "framework/base/exception.h"
#include "host/forwarders.h"
#include "host/quiet_call.h"

namespace Archi_frame {

Archi_undo_guard::Archi_undo_guard(std::string_view name)
    : opened_(host_undo_open(widen(std::string(name)).c_str()) == host::no_error),
      unwinding_(std::uncaught_exceptions()) {}

Archi_undo_guard::~Archi_undo_guard() {
  // A guard built while one older exception unwinds starts at 1, so only a count of 2 makes it
  // close here.
  if (!opened_ || std::uncaught_exceptions() <= unwinding_) return;
  opened_ = false;
  host::call_quietly([] { host_undo_close(); });
}

void Archi_undo_guard::close() {
  if (!opened_) return;
  opened_ = false;
  if (host_undo_close() != host::no_error)
    throw Archi_exception("", "Error closing the undoable operation.");
}

}  // namespace Archi_frame
