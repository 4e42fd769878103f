// Releases of host memory and unlocks of its handles. None of them throws, whether made by a
// destructor or on the normal way: what the host raises is kept for the callback's guard
// (host/quiet_call.h). A released handle or block is nulled; a null one is left alone.
#pragma once
#include "host/lib/memory.h"
#include "host/quiet_call.h"

namespace Archi_frame {

inline void release_handle(HostHandle& handle) noexcept {
  if (!handle) return;
  host::release_quietly([&handle] { BMKillHandle(&handle); });
  handle = nullptr;
}

inline void release_block(HostPtr& block) noexcept {
  if (!block) return;
  host::release_quietly([&block] { BMKillPtr(&block); });
  block = nullptr;
}

// State 3 unlocks. An unlock that fails leaves the handle locked, which its release ends.
inline void unlock_handle(HostHandle handle) noexcept {
  if (handle) host::call_quietly([handle] { BMModifyHandleState(handle, 3, 0); });
}

}  // namespace Archi_frame
