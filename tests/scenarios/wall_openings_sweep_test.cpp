// Fault sweep over the wall openings' scenario as its test module plays it: each host call, then
// each host-memory allocation, failing in turn. Whatever failed, the run ends with no exception
// reaching the host and no host memory left behind.
#include <gmock/gmock.h>

#include "host/forwarders.h"
#include "kit/scenario_sweep.h"

namespace {

constexpr uint64_t most_runs = 3000;

class wall_openings_sweep : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

TEST_F(wall_openings_sweep, each_host_call_failing_in_turn) {
  std::string error;
  const auto steps = testkit::scenario_steps("wall_openings.xml", error);
  ASSERT_FALSE(steps.empty()) << error;
  const auto out = testkit::sweep_host_calls(ARCHI_WALL_OPENINGS_MODULE, steps, most_runs);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_GT(out.runs, 100u) << "the scenario makes more host calls than that";
  EXPECT_LT(out.runs, most_runs) << "a run without a failure was never reached";
}

TEST_F(wall_openings_sweep, each_allocation_failing_in_turn) {
  std::string error;
  const auto steps = testkit::scenario_steps("wall_openings.xml", error);
  ASSERT_FALSE(steps.empty()) << error;
  const auto out = testkit::sweep_allocations(ARCHI_WALL_OPENINGS_MODULE, steps, most_runs);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_LT(out.runs, most_runs) << "a run without a failure was never reached";
}

}  // namespace
