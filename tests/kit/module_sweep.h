// Helpers of the fault sweeps that play the loaded add-on module in the simulated host.
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "hostsim/core/host.h"

namespace testkit {

// The call a fault was injected into, or null when the session made fewer calls.
inline const hostsim::call_entry* faulted_call(const hostsim::Host& host) {
  auto it = std::find_if(host.calls().begin(), host.calls().end(),
                         [](const auto& c) { return c.faulted; });
  return it == host.calls().end() ? nullptr : &*it;
}

// A refused close leaves the step open: the add-on cannot do more than ask, and the host then
// closes it itself.
inline void forgive_a_refused_close(const hostsim::call_entry& faulted,
                                    std::vector<std::string>& problems) {
  if (faulted.op != "undo_close") return;
  std::erase_if(problems, [](const std::string& p) {
    return p.find("with the undo step") != std::string::npos;
  });
}

}  // namespace testkit
