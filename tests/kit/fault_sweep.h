// Fault sweeps over a session of the add-on's code run in the test program against a fresh
// simulated host: the n-th host call (or host-memory allocation) fails, for n = 1, 2, ... until a
// run in which no fault fired. No run may let an exception out, leave add-on memory live or
// leave the host with a problem.
#pragma once
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "kit/element_fixture.h"

namespace testkit {

// One session on the host with the test's forwarders pointed at it; its problems.
template <class F>
std::vector<std::string> swept_run(hostsim::Host& h, F& session) {
  host::import_table(h.table().data());
  host::set_token(h.token());
  std::vector<std::string> problems;
  try {
    session(h);
  } catch (...) {
    problems.push_back("an exception escaped");
  }
  for (auto& leak : live_addon_blocks()) problems.push_back("leak: " + leak);
  for (auto& p : h.problems()) problems.push_back(p);
  host::reset_table();
  return problems;
}

// Answers the number of runs it took.
template <class F>
uint64_t sweep_host_calls(F session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h({.call_log = true});
    h.inject({"", std::nullopt, n, host::err_generic});
    auto problems = swept_run(h, session);
    auto faulted =
        std::find_if(h.calls().begin(), h.calls().end(), [](const auto& c) { return c.faulted; });
    if (faulted == h.calls().end()) break;
    EXPECT_THAT(problems, ::testing::IsEmpty())
        << "faulted: " << faulted->op << "(" << faulted->args << ")";
  }
  EXPECT_LE(n, most_runs);
  return n;
}

template <class F>
uint64_t sweep_allocations(F session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host h;
    const uint64_t before = hostsim::memory::allocation_count();
    hostsim::memory::fail_allocation(n);
    EXPECT_THAT(swept_run(h, session), ::testing::IsEmpty());
    if (hostsim::memory::allocation_count() - before < n) break;
  }
  EXPECT_LE(n, most_runs);
  return n;
}

}  // namespace testkit
