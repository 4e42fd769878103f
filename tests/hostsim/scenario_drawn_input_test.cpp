// The scenario steps of drawn input and of the covering checks: what a malformed polyline or a
// failed check tells, and a drawn polyline as the host hands it over.
#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "hostsim/scenario/scenario.h"
#include "kit/hostsim_fixture.h"

namespace {

namespace sc = hostsim::scenario;
using ::testing::HasSubstr;
using ::testing::Not;

struct step_case {
  const char* name;
  const char* steps;
  int exit_code;
  const char* output;
};

const step_case cases[] = {
    {"an arc without its sweep", "<load/><input-polyline points='0,0 1,0' arcs='1'/>",
     sc::load_error, "arcs: not first:sweep: 1"},
    {"a point that is no number", "<load/><input-polyline points='0,x'/>", sc::load_error,
     "not a number"},
    {"a parameter the element lacks",
     "<load/><element name='o' type='6'/><expect-parameter element='o' name='BEGA' value='1'/>",
     sc::check_failed, "has no parameter BEGA"},
    {"an element outside the group",
     "<load/><element name='o' type='6'/><element name='g' type='28'/>"
     "<expect-group element='o' group='g'/>",
     sc::check_failed, "is not in the group"},
    {"grouping needs its value", "<load/><automatic-grouping/>", sc::load_error,
     "missing attribute on"},
    {"scripted input nobody asks for fails",
     "<load/><input-point x='1' y='2'/>"
     "<input-polyline points='0,0 1,0 1,1' arcs='2:-0.5' open='false'/>",
     sc::check_failed, "FAIL 2 scripted input answer(s) never asked for"},
};

TEST(hostsim_scenario_drawn_input, steps_and_what_they_tell) {
  for (const step_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ostringstream out;
    const int code = sc::play_text(testkit::probe_module,
                                   std::string("<scenario>") + c.steps + "</scenario>", out);
    EXPECT_EQ(code, c.exit_code) << out.str();
    EXPECT_THAT(out.str(), HasSubstr(c.output));
  }
}

// Input one scenario scripted and never used does not answer for the next one played.
TEST(hostsim_scenario_drawn_input, a_fresh_host_forgets_the_input_scripted_before) {
  std::ostringstream first, second;
  EXPECT_EQ(sc::play_text(testkit::probe_module,
                          "<scenario><load/><input-point x='1' y='2'/></scenario>", first),
            sc::check_failed)
      << first.str();
  EXPECT_EQ(sc::play_text(testkit::probe_module, "<scenario><load/></scenario>", second), 0)
      << second.str();
  EXPECT_THAT(second.str(), Not(HasSubstr("never asked for")));
}

// The user is asked for a point nobody scripted: the request is cancelled, the command ends, and
// the scenario fails saying so.
TEST(hostsim_scenario_drawn_input, an_unscripted_request_fails_the_scenario) {
  std::ostringstream out;
  const int code = sc::play_text(testkit::addon_module,
                                 "<scenario><load/><settings-dialog answer='ok'/>"
                                 "<menu-command list='32500' item='3'/></scenario>",
                                 out);
  EXPECT_EQ(code, sc::check_failed) << out.str();
  EXPECT_THAT(out.str(), HasSubstr("FAIL 1 input request(s) found nothing scripted"));
  EXPECT_THAT(out.str(), HasSubstr("undo: close: Create Coverings"));
}

}  // namespace
