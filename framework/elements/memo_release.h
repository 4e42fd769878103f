// Releasing a memo the add-on read or filled: through the host's disposer, and, when the host
// refuses, part by part, so that a refused dispose leaks no handle. Neither throws: what the host
// raises is kept for the callback's guard (host/quiet_call.h).
#pragma once
#include "host/element_records.h"
#include "host/lib/memory.h"

namespace Archi_frame {

// Frees every part of the memo and zeroes it, so a second release frees nothing; an empty memo
// asks nothing of the host.
void release_memo(host::element_memo_record& memo) noexcept;

// Releases a memo when the scope ends, on every way out: what the host hands over into it is
// owned from that moment.
class memo_owner {
 public:
  explicit memo_owner(host::element_memo_record& memo) : memo_(memo) {}
  ~memo_owner() { release_memo(memo_); }
  memo_owner(const memo_owner&) = delete;
  memo_owner& operator=(const memo_owner&) = delete;

 private:
  host::element_memo_record& memo_;
};
// Frees a parameter list with the array handles its records name, through the host's disposer
// and, when the host refuses, record by record; the handle is nulled.
void release_parameter_list(HostHandle& list) noexcept;

}  // namespace Archi_frame
