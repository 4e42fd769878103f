// Releasing a memo the add-on read or filled: through the host's disposer, and, when the host
// refuses, part by part, so that a refused dispose leaks no handle. Neither throws: what the host
// raises is kept for the callback's guard (host/quiet_call.h).
#pragma once
#include "host/element_records.h"
#include "host/lib/memory.h"

namespace Archi_frame {

// Frees every part of the memo and zeroes it, so a second release frees nothing.
void release_memo(host::element_memo_record& memo) noexcept;
// Frees a parameter list with the array handles its records name, through the host's disposer
// and, when the host refuses, record by record; the handle is nulled.
void release_parameter_list(HostHandle& list) noexcept;

}  // namespace Archi_frame
