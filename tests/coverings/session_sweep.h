// The two sweeps of an in-process covering session: each host call failing in turn, then each
// host-memory allocation (every fourth under the sanitizers, kit/sweep_stride.h), until a run in
// which none failed, each run apart (kit/forked_sweep.h). `session(host, arm)` plays the session
// in the fresh host, calling arm() once the add-on is loaded, and answers what it left wrong.
// Answers the number of the last run, the first in which nothing failed.
#pragma once
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "host/codes.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "kit/forked_sweep.h"
#include "kit/sweep_stride.h"

namespace plate_kit {

template <class Session>
uint64_t sweep_each_host_call(Session session, uint64_t most_runs) {
  uint64_t n = 1;
  for (; n <= most_runs; n += testkit::sweep_stride) {
    SCOPED_TRACE(n);
    const testkit::child_run run = testkit::run_apart([&] {
      hostsim::Host h({.call_log = true});
      auto wrong = session(h, [&] { h.inject({"", std::nullopt, n, host::err_generic}); });
      auto faulted =
          std::find_if(h.calls().begin(), h.calls().end(), [](const auto& c) { return c.faulted; });
      if (faulted == h.calls().end()) return testkit::child_run{};
      // A refused close leaves the step open: the add-on cannot do more than ask.
      if (faulted->op == "undo_close")
        std::erase_if(
            wrong, [](const std::string& p) { return p.find("undo step") != std::string::npos; });
      return testkit::child_run{true, faulted->op + "(" + faulted->args + ")", wrong};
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
  for (; n <= most_runs; n += testkit::sweep_stride) {
    SCOPED_TRACE(n);
    const testkit::child_run run = testkit::run_apart([&] {
      hostsim::Host h;
      uint64_t before = 0;
      const auto wrong = session(h, [&] {
        before = hostsim::memory::allocation_count();
        hostsim::memory::fail_allocation(n);
      });
      return testkit::child_run{hostsim::memory::allocation_count() - before >= n, "allocation",
                                wrong};
    });
    EXPECT_THAT(run.problems, ::testing::IsEmpty());
    if (!run.fired) break;
  }
  EXPECT_LE(n, most_runs);
  return n;
}

}  // namespace plate_kit
