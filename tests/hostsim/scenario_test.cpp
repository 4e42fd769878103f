// Scenario files: the steps hostrun plays and its exit codes.
#include <gmock/gmock.h>

#include <sstream>

#include "hostsim/scenario/scenario.h"
#include "kit/hostsim_fixture.h"

using ::testing::HasSubstr;

namespace {

namespace sc = hostsim::scenario;

// Plays short scenarios from a table and compares the exit code and part of the output with what
// each row expects. The steps are wrapped in a scenario element and run against the probe add-on,
// which answers 101 to menu command 32500/1. A second test covers input that fails before any step
// can count: broken XML, a wrong root element, and files that do not exist.
struct scenario_case {
  const char* name;
  const char* steps;  // inside <scenario>
  int exit_code;
  const char* output;  // a line the output must contain
};

// load_error stands for a scenario that cannot be played as written: the add-on declines, a step
// or operation is unknown, or an attribute is missing or malformed. check_failed stands for one
// that ran but did not hold, which includes a leak found at unload and a menu command nobody
// handled. The absent_slot and fault rows look for a line that a working call would have logged,
// so the failed transcript check shows that the call had no effect.
const scenario_case cases[] = {
    {"load_and_unload", "<load/><unload/>", sc::passed, "addon: unloaded Veltrane Coverings"},
    {"unload_is_implicit", "<load/>", sc::passed, "PASSED"},
    {"menu_command_answer", "<load/><menu-command list='32500' item='1' expect-answer='101'/>",
     sc::passed, "report: menu 32500/1"},
    {"wrong_answer", "<load/><menu-command list='32500' item='1' expect-answer='0'/>",
     sc::check_failed, "answered 101, expected 0"},
    {"transcript_check",
     "<load/><menu-command list='32500' item='4'/>"
     "<expect-transcript-contains text='undo: close: Probe Step'/>",
     sc::passed, "undo: open: Probe Step"},
    {"missing_text", "<load/><expect-transcript-contains text='nowhere'/>", sc::check_failed,
     "the transcript lacks \"nowhere\""},
    {"no_handler", "<load/><menu-command list='32502' item='1'/>", sc::check_failed,
     "did not handle menu 32502/1"},
    {"leak", "<load/><menu-command list='32500' item='5'/><unload/>", sc::check_failed,
     "FAIL leak: handle of 24 bytes"},
    {"absent_slot",
     "<absent op='report_write'/><load/><menu-command list='32500' item='1'/>"
     "<expect-transcript-contains text='report: menu'/>",
     sc::check_failed, "lacks"},
    {"fault",
     "<fault op='undo_open' answer='0x81060001'/><load/><menu-command list='32500' item='4'/>"
     "<expect-transcript-contains text='undo: open'/>",
     sc::check_failed, "lacks"},
    {"declined", "<load application-code='1'/>", sc::load_error, "declined"},
    {"menu_before_load", "<menu-command list='32500' item='1'/>", sc::load_error,
     "no add-on is loaded"},
    {"unknown_step", "<load/><dance/>", sc::load_error, "<dance>: unknown step"},
    {"missing_attribute", "<load/><menu-command list='32500'/>", sc::load_error,
     "missing attribute item"},
    {"bad_number", "<load/><menu-command list='x' item='1'/>", sc::load_error, "not a number"},
    {"unknown_op", "<fault op='nothing' answer='1'/>", sc::load_error, "no such operation"},
    {"nested_steps", "<load><unload/></load>", sc::load_error, "steps do not nest"},
};

TEST(hostsim_scenario, steps_and_exit_codes) {
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new stream for each row, so that text from an earlier scenario cannot satisfy this one.
    std::ostringstream out;
    int code = sc::play_text(testkit::probe_module,
                             std::string("<scenario>") + c.steps + "</scenario>", out);
    // The whole output is printed on a mismatch, since the code alone does not tell which step
    // failed.
    EXPECT_EQ(code, c.exit_code) << out.str();
    EXPECT_THAT(out.str(), HasSubstr(c.output));
  }
}

// The calls share one stream, and its text is checked just for the wrong root element. The others,
// an unclosed scenario, a missing scenario file and a missing module, have to come back as
// load_error.
TEST(hostsim_scenario, malformed_files) {
  std::ostringstream out;
  EXPECT_EQ(sc::play_text(testkit::probe_module, "<scenario><load/>", out), sc::load_error);
  EXPECT_EQ(sc::play_text(testkit::probe_module, "<other/>", out), sc::load_error);
  EXPECT_THAT(out.str(), HasSubstr("the root element must be <scenario>"));
  EXPECT_EQ(sc::play_file(testkit::probe_module, "/nonexistent.xml", out), sc::load_error);
  EXPECT_EQ(sc::play_text("/nonexistent/module.so", "<scenario><load/></scenario>", out),
            sc::load_error);
}

}  // namespace
