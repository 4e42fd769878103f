// The scenario steps of the slab and roof coverings: malformed steps are refused before anything
// plays, and array checks name what they found.
#include <gmock/gmock.h>

#include <sstream>
#include <string>
#include <vector>

#include "hostsim/scenario/scenario.h"
#include "kit/hostsim_fixture.h"

namespace {

using ::testing::HasSubstr;
namespace sc = hostsim::scenario;

// The strings in output are fragments, each looked up on its own in what was played, so neither
// their order nor any extra text around them is checked.
struct step_case {
  const char* name;
  const char* scenario;
  int exit_code;
  std::vector<const char*> output;
};
// googletest finds this through the namespace of step_case, so it must stay beside the struct;
// without it a failing case would be printed as raw bytes instead of its name.
void PrintTo(const step_case& c, std::ostream* out) { *out << c.name; }

const step_case cases[] = {
    {"a_point_without_y",
     "<scenario>\n<input-point x='1'/>\n<load/>\n</scenario>",
     sc::load_error,
     {"ERROR line 2 <input-point>: missing attribute y"}},
    {"a_line_without_y",
     "<scenario>\n<input-line x='1'/>\n<load/>\n</scenario>",
     sc::load_error,
     {"ERROR line 2 <input-line>: missing attribute y"}},
    {"a_parameter_check_on_an_element_without_it",
     "<scenario>\n<slab name='s1' x='0' y='0'/>\n<load/>\n"
     "<expect-cells element='s1' name='ac_coords' values='1'/>\n</scenario>",
     sc::check_failed,
     {"FAIL line 4 <expect-cells>: no parameter ac_coords"}},
};

class slab_covering_scenario_steps : public ::testing::TestWithParam<step_case> {};

TEST_P(slab_covering_scenario_steps, played_or_refused_as_the_table_says) {
  const step_case& c = GetParam();
  std::ostringstream out;
  EXPECT_EQ(sc::play_text(testkit::addon_module, c.scenario, out), c.exit_code) << out.str();
  for (const char* line : c.output) EXPECT_THAT(out.str(), HasSubstr(line));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(steps, slab_covering_scenario_steps, ::testing::ValuesIn(cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
