// The five commands when the host refuses to open their undo step, played by the loaded module:
// each command runs all the same and closes no step, since it opened none. A host that takes
// changes without a step gets the command's whole work; one that refuses them gets none of it,
// and in both the command ends cleanly (no step left open, no leak, no internal error).
#include <gmock/gmock.h>

#include <sstream>
#include <string>

#include "hostsim/scenario/scenario.h"
#include "kit/hostsim_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

const std::string parts = std::string(ARCHI_SOURCE_DIR) + "/scenarios/library/";

struct command_case {
  const char* label;
  std::string project;  // steps before the add-on loads
  std::string command;  // the user's answers and the command
  std::string done;     // checks of its work, when the host takes changes without a step
  std::string started;  // a transcript line that shows the command ran
};
void PrintTo(const command_case& c, std::ostream* out) { *out << c.label; }

const std::string old_wall_object =
    "<project-part file=\"" + parts +
    "wall_kestor.part\"/>"
    "<wall name=\"w1\" x1=\"0\" y1=\"0\" x2=\"5\" y2=\"0\"/>"
    "<old-object name=\"o1\" part=\"WallKestor\""
    " values=\"ac_wall_length=5 ac_wall_height=3 ac_wall_thk1=0.3 ac_wall_thk2=0.3\"/>";
const std::string old_object_upgraded =
    "<expect-element element=\"o1\" exists=\"false\"/>"
    "<expect-link from=\"w1\" to=\"6#2\" flags=\"2\"/>"
    "<expect-link from=\"6#2\" to=\"w1\" flags=\"2\"/>";

const command_case command_cases[] = {
    {"column", "<element name=\"col1\" type=\"2\" x=\"1\" y=\"2\"/>",
     "<select elements=\"col1\"/><settings-dialog answer=\"ok\"/>"
     "<menu-command list=\"32500\" item=\"1\" expect-answer=\"0\"/>",
     "<expect-link from=\"col1\" to=\"6#1\" flags=\"0\"/>"
     "<expect-link from=\"6#1\" to=\"col1\" flags=\"0\"/>"
     "<expect-observed element=\"col1\" observed=\"true\"/>",
     "dialog: settings of type 6 'VCCV': ok"},
    {"roof",
     "<roof name=\"roof1\" x=\"0\" y=\"0\" w=\"4\" h=\"3\" pitch=\"30\" height=\"3\""
     " thickness=\"0.2\" slope=\"1\"/>",
     "<select elements=\"roof1\"/><settings-dialog answer=\"ok\"/>"
     "<menu-command list=\"32500\" item=\"2\" expect-answer=\"0\"/>",
     "<expect-link from=\"roof1\" to=\"6#1\" flags=\"2\"/>"
     "<expect-link from=\"6#1\" to=\"roof1\" flags=\"2\"/>",
     "dialog: settings of type 6 'VRCV': ok"},
    {"slab", "<slab name=\"slab1\" x=\"2\" y=\"3\" w=\"4\" h=\"3\" thickness=\"0.25\"/>",
     "<select elements=\"slab1\"/><settings-dialog answer=\"ok\"/>"
     "<menu-command list=\"32500\" item=\"3\" expect-answer=\"0\"/>",
     "<expect-link from=\"slab1\" to=\"6#1\" flags=\"2\"/>"
     "<expect-link from=\"6#1\" to=\"slab1\" flags=\"2\"/>",
     "dialog: settings of type 6 'VSCV': ok"},
    {"wall", "<wall name=\"w1\" x1=\"0\" y1=\"0\" x2=\"6\" y2=\"0\"/>",
     "<select elements=\"w1\"/><settings-dialog answer=\"ok\"/><input-point x=\"3\" y=\"-1\"/>"
     "<menu-command list=\"32500\" item=\"4\" expect-answer=\"0\"/>",
     "<expect-link from=\"w1\" to=\"6#1\" flags=\"1\"/>"
     "<expect-link from=\"6#1\" to=\"w1\" flags=\"1\"/>",
     "dialog: settings of type 6 'VWCV': ok"},
    {"upgrade_menu", old_wall_object,
     "<menu-command list=\"32502\" item=\"1\" expect-answer=\"0\"/>",
     old_object_upgraded +
         "<expect-transcript-contains text=\"alert: alert warning &quot;Warning&quot;: &quot;1 "
         "Accessory Object has been Upgraded.&quot; [OK] -> 1\"/>",
     "progress: open \"Upgrading Accessories\", 5 phases"},
    {"upgrade_module_command", old_wall_object,
     "<module-command command=\"UPAC\" version=\"1\" silent=\"true\" expect-answer=\"0\"/>",
     old_object_upgraded, "progress: open \"Upgrading Accessories\", 5 phases"},
};

// The command played with its undo step refused, by a host that takes changes without a step or
// not; the played transcript and the scenario's outcome.
struct played {
  int outcome;
  std::string transcript;
};
played play(const command_case& c, bool changes_outside_undo) {
  const std::string xml =
      "<scenario>" + c.project + "<fault op=\"undo_open\" nth=\"1\" answer=\"0x81060001\"/>" +
      "<load changes-outside-undo=\"" + (changes_outside_undo ? "true" : "false") + "\"/>" +
      c.command + (changes_outside_undo ? c.done : "") + "<unload/></scenario>";
  std::ostringstream out;
  const int outcome = hostsim::scenario::play_text(testkit::addon_module, xml, out);
  return {outcome, out.str()};
}

class undo_step_refused : public ::testing::TestWithParam<command_case> {};

TEST_P(undo_step_refused, the_command_does_its_work_without_a_step_and_closes_none) {
  const played run = play(GetParam(), true);
  EXPECT_EQ(run.outcome, hostsim::scenario::passed) << run.transcript;
  EXPECT_THAT(run.transcript, HasSubstr(GetParam().started));
  EXPECT_THAT(run.transcript, HasSubstr("element: created type 6"));
  EXPECT_THAT(run.transcript, Not(HasSubstr("undo: ")));
  EXPECT_THAT(run.transcript, Not(HasSubstr("Internal Error")));
}

TEST_P(undo_step_refused, a_host_that_refuses_the_changes_too_gets_none_and_nothing_stays_open) {
  const played run = play(GetParam(), false);
  EXPECT_EQ(run.outcome, hostsim::scenario::passed) << run.transcript;
  EXPECT_THAT(run.transcript, HasSubstr(GetParam().started));
  EXPECT_THAT(run.transcript, Not(HasSubstr("element: created")));
  EXPECT_THAT(run.transcript, Not(HasSubstr("undo: ")));
  EXPECT_THAT(run.transcript, Not(HasSubstr("Internal Error")));
}

INSTANTIATE_TEST_SUITE_P(undo_step, undo_step_refused, ::testing::ValuesIn(command_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
