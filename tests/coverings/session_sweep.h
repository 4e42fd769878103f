// The two sweeps of an in-process covering session: each host call failing in turn, then each
// host-memory allocation, until a run in which none failed. `session(host, arm)` plays the
// session in the fresh host, calling arm() once the add-on is loaded, and answers what it left
// wrong. Answers the number of runs made.
#pragma once
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/codes.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"

namespace plate_kit {

template <class Session>
uint64_t sweep_each_host_call(Session session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h({.call_log = true});
    const auto wrong = session(h, [&] { h.inject({"", std::nullopt, n, host::err_generic}); });
    auto faulted =
        std::find_if(h.calls().begin(), h.calls().end(), [](const auto& c) { return c.faulted; });
    if (faulted == h.calls().end()) break;
    auto kept = wrong;
    // A refused close leaves the step open: the add-on cannot do more than ask.
    if (faulted->op == "undo_close")
      std::erase_if(kept,
                    [](const std::string& p) { return p.find("undo step") != std::string::npos; });
    EXPECT_THAT(kept, ::testing::IsEmpty())
        << "faulted: " << faulted->op << "(" << faulted->args << ")";
  }
  EXPECT_LE(n, most_runs);
  return n;
}

template <class Session>
uint64_t sweep_each_allocation(Session session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h;
    uint64_t before = 0;
    const auto wrong = session(h, [&] {
      before = hostsim::memory::allocation_count();
      hostsim::memory::fail_allocation(n);
    });
    EXPECT_THAT(wrong, ::testing::IsEmpty());
    if (hostsim::memory::allocation_count() - before < n) break;
  }
  EXPECT_LE(n, most_runs);
  return n;
}

}  // namespace plate_kit
