// Fault sweeps over the covering scenarios as the loaded module plays them: each host call, then
// each host-memory allocation, failing in turn. Whatever failed, the run ends with no exception
// reaching the host, no undo step left open the add-on could close, and nothing leaked.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "host/forwarders.h"
#include "kit/hostsim_fixture.h"
#include "kit/scenario_sweep.h"

namespace {

struct swept_scenario {
  const char* file;
  uint64_t most_runs;   // more than the scenario's host calls and allocations
  bool reports_memory;  // some allocation's failure is told in the report window
};
void PrintTo(const swept_scenario& s, std::ostream* out) { *out << s.file; }

const swept_scenario scenarios[] = {
    {"slab_coverings.xml", 2000, true},         {"roof_coverings.xml", 2000, true},
    {"column_coverings.xml", 2000, false},      {"wall_coverings.xml", 8000, true},
    {"wall_coverings_section.xml", 4000, true},
};

class scenario_sweep : public ::testing::TestWithParam<swept_scenario> {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

TEST_P(scenario_sweep, each_host_call_failing_in_turn) {
  std::string error;
  const auto steps = testkit::scenario_steps(GetParam().file, error);
  ASSERT_FALSE(steps.empty()) << error;
  const auto out = testkit::sweep_host_calls(testkit::addon_module, steps, GetParam().most_runs);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_GT(out.runs, 50u) << "the scenario makes more host calls than that";
  EXPECT_LT(out.runs, GetParam().most_runs) << "a run without a failure was never reached";
}

// The memory line goes to the report window with its flag, whichever step ran short.
TEST_P(scenario_sweep, each_allocation_failing_in_turn) {
  std::string error;
  const auto steps = testkit::scenario_steps(GetParam().file, error);
  ASSERT_FALSE(steps.empty()) << error;
  uint64_t reported = 0;
  const auto flagged = [&](hostsim::Host& h, std::vector<std::string>& problems) {
    for (const auto& e : h.transcript()) {
      if (e.kind != "report" || e.text.find("not enough memory") == std::string::npos) continue;
      ++reported;
      if (e.text.rfind("[flag 1] ", 0) != 0) problems.push_back("without its flag: " + e.text);
    }
  };
  const auto out =
      testkit::sweep_allocations(testkit::addon_module, steps, GetParam().most_runs, flagged);
  EXPECT_THAT(out.failures, ::testing::IsEmpty()) << out.runs << " runs";
  EXPECT_LT(out.runs, GetParam().most_runs) << "a run without a failure was never reached";
  EXPECT_EQ(reported > 0, GetParam().reports_memory) << reported << " memory lines";
}

INSTANTIATE_TEST_SUITE_P(covering_scenarios, scenario_sweep, ::testing::ValuesIn(scenarios),
                         [](const auto& info) {
                           std::string n = info.param.file;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
