// Helpers of the fault sweeps that play the loaded add-on module in the simulated host.
#pragma once
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/codes.h"
#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "kit/forked_sweep.h"
#include "kit/sweep_stride.h"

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
  std::erase_if(problems,
                [](const std::string& p) { return p.find("undo step") != std::string::npos; });
}

// The two sweeps of a session played in a fresh host: each host call failing in turn, then each
// host-memory allocation (every fourth under the sanitizers, kit/sweep_stride.h), until a run in
// which none failed, each run apart (kit/forked_sweep.h). `session(host, arm)` plays the session
// in the fresh host, calling arm() where the failure is to be armed, and answers what it left
// wrong. Answers the number of the last run, the first in which nothing failed.
template <class Session>
uint64_t sweep_each_host_call(Session session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; n += sweep_stride) {
    SCOPED_TRACE(n);
    const child_run run = run_apart([&] {
      hostsim::Host h({.call_log = true});
      auto wrong = session(h, [&] { h.inject({"", std::nullopt, n, host::err_generic}); });
      const hostsim::call_entry* faulted = faulted_call(h);
      if (!faulted) return child_run{};
      forgive_a_refused_close(*faulted, wrong);
      return child_run{true, faulted->op + "(" + faulted->args + ")", wrong};
    });
    if (!run.fired) break;
    EXPECT_THAT(run.problems, ::testing::IsEmpty()) << "faulted: " << run.faulted;
  }
  EXPECT_LE(n, most_runs);
  return n;
}

template <class Session>
uint64_t sweep_each_allocation(Session session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; n += sweep_stride) {
    SCOPED_TRACE(n);
    const child_run run = run_apart([&] {
      hostsim::Host h;
      uint64_t before = 0;
      const auto wrong = session(h, [&] {
        before = hostsim::memory::allocation_count();
        hostsim::memory::fail_allocation(n);
      });
      return child_run{hostsim::memory::allocation_count() - before >= n, "allocation", wrong};
    });
    EXPECT_THAT(run.problems, ::testing::IsEmpty());
    if (!run.fired) break;
  }
  EXPECT_LE(n, most_runs);
  return n;
}

}  // namespace testkit
