// scenarios/wall_face.xml (an L, a T and a crossing wall traced through the wall faces' test
// module) played whole, then with each host call and each host allocation failing in turn:
// every run ends cleanly, with no handle left and no other host problem.
#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "host/forwarders.h"
#include "hostsim/scenario/scenario.h"
#include "kit/scenario_sweep.h"

namespace {

const std::string module = ARCHI_WALL_FACE_MODULE;
constexpr uint64_t most_runs = 3000;

class face_outline_scenario_sweep : public ::testing::Test {
 protected:
  void SetUp() override {
    host::reset_table();
    std::string error;
    steps = testkit::scenario_steps("wall_face.xml", error);
    ASSERT_FALSE(steps.empty()) << error;
  }
  void TearDown() override { host::reset_table(); }
  std::vector<hostsim::scenario::step> steps;
};

TEST_F(face_outline_scenario_sweep, the_wall_faces_scenario_passes) {
  std::ostringstream out;
  EXPECT_EQ(hostsim::scenario::play(module, steps, out), hostsim::scenario::passed) << out.str();
}

TEST_F(face_outline_scenario_sweep, each_host_call_failing_in_turn) {
  const auto out = testkit::sweep_host_calls(module, steps, most_runs);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_GT(out.runs, 100u) << "the faces read more than that";
  EXPECT_LT(out.runs, most_runs) << "a run without a failure was never reached";
}

TEST_F(face_outline_scenario_sweep, each_allocation_failing_in_turn) {
  const auto out = testkit::sweep_allocations(module, steps, most_runs);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_GT(out.runs, 10u) << "the face tables and handles are host memory";
  EXPECT_LT(out.runs, most_runs) << "a run without a failure was never reached";
}

}  // namespace
