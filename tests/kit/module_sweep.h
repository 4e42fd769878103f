// Helpers of the fault sweeps that play the loaded add-on module in the simulated host.
#pragma once
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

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
  std::erase_if(problems, [](const std::string& p) {
    return p.find("with the undo step") != std::string::npos;
  });
}

// A session played in a fresh host: the problems of the run.
using module_session = std::function<std::vector<std::string>(hostsim::Host&)>;

// Fails the n-th host call of the session for n = 1, 1 + sweep_stride, ..., each run apart, until
// a run in which no fault fired, and answers that n; a faulted run with a problem fails the test.
inline uint64_t sweep_module_calls(const module_session& one_session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; n += sweep_stride) {
    SCOPED_TRACE(n);
    const child_run run = run_apart([&] {
      hostsim::Host host({.call_log = true});
      host.inject({"", std::nullopt, n, host::err_generic});
      auto problems = one_session(host);
      const hostsim::call_entry* faulted = faulted_call(host);
      if (!faulted) return child_run{};
      forgive_a_refused_close(*faulted, problems);
      return child_run{true, faulted->op + "(" + faulted->args + ")", problems};
    });
    if (!run.fired) break;
    EXPECT_THAT(run.problems, ::testing::IsEmpty()) << "faulted: " << run.faulted;
  }
  return n;
}

// The same with the n-th host-memory allocation failing.
inline uint64_t sweep_module_allocations(const module_session& one_session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; n += sweep_stride) {
    SCOPED_TRACE(n);
    const child_run run = run_apart([&] {
      hostsim::Host host;
      const uint64_t before = hostsim::memory::allocation_count();
      hostsim::memory::fail_allocation(n);
      const auto problems = one_session(host);
      return child_run{hostsim::memory::allocation_count() - before >= n, "allocation", problems};
    });
    EXPECT_THAT(run.problems, ::testing::IsEmpty());
    if (!run.fired) break;
  }
  return n;
}

}  // namespace testkit
