// Fault-injection sweeps over the start-up and one command: fail the n-th host call (or the n-th
// host-memory allocation) for n = 1, 2, ... (every fourth under the sanitizers, each run apart,
// kit/forked_sweep.h) until a run in which no fault fired. No run may let an exception reach the
// host, leave an undo step open or leak.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "kit/hostsim_fixture.h"
#include "kit/settings_cancel.h"
#include "kit/module_sweep.h"

namespace {

// The upgrade module command walks every old part's objects: a session makes some 500 calls.
constexpr uint64_t most_runs = 1500;

// Load, "Wall Coverings...", the upgrade module command, unload; the problems of the run.
std::vector<std::string> one_session(hostsim::Host& host) {
  if (host.load(testkit::addon_module)) {
    testkit::cancel_settings_dialogs(1);
    host.menu_command(32500, 4);
    host.module_command('UPAC', 1, nullptr, nullptr, false);
    host.unload();
  }
  auto problems = host.problems();
  for (auto& step : host.protocol())
    if (step.find("-> exception") != std::string::npos) problems.push_back("exception: " + step);
  return problems;
}

// The failure is armed before the load, so the load's own calls are swept too.
const auto armed_first = [](hostsim::Host& host, const auto& arm) {
  arm();
  return one_session(host);
};

class sweep : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

TEST_F(sweep, failing_each_host_call_in_turn) {
  const uint64_t n = testkit::sweep_each_host_call(armed_first, most_runs);
  EXPECT_GT(n, 10u) << "the session makes more host calls than that";
}

TEST_F(sweep, failing_each_host_memory_allocation_in_turn) {
  const uint64_t n = testkit::sweep_each_allocation(armed_first, most_runs);
  EXPECT_GT(n, 3u) << "the three tasks are allocated from host memory";
}

}  // namespace
