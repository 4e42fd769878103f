// The scenario runner's refusals: what it will not play (exit 2, naming the line, before
// anything plays), the faults that never fired, and what it still tells when a scenario ends
// in an error.
#include <gmock/gmock.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "hostsim/scenario/scenario.h"
#include "kit/hostsim_fixture.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

namespace sc = hostsim::scenario;

// One row of the table: a scenario, the exit code its play must end with, and what the output must
// and must not say. Despite the name, some rows expect a pass.
struct refusal {
  const char* name;
  const char* scenario;  // the whole file; one step a line, so that line numbers show
  int exit_code;
  // Matched as substrings of the whole output, so a row may leave out the start of a line, such as
  // "ERROR ", and the order of the entries is not checked.
  std::vector<const char*> output;    // lines the output must contain
  std::vector<const char*> absent{};  // and must not
  // Comes last, so a row that sets it must also write out absent, if only as {}.
  bool probe = false;                 // played against the probe add-on instead of the add-on
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// refusal. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const refusal& r, std::ostream* out) { *out << r.name; }

const refusal refusals[] = {
    {"unknown_step",
     "<scenario>\n<load/>\n<dance/>\n</scenario>",
     sc::load_error,
     {"ERROR line 3 <dance>: unknown step"},
     {"addon: loaded"}},
    {"misspelt_attribute",
     "<scenario>\n<fault op='undo_open' anwser='1'/>\n<load/>\n</scenario>",
     sc::load_error,
     {"ERROR line 2 <fault>: unknown attribute anwser (answer?)"}},
    {"unknown_attribute",
     "<scenario>\n<load colour='red'/>\n</scenario>",
     sc::load_error,
     {"ERROR line 2 <load>: unknown attribute colour"}},
    {"flag_of_the_wrong_form",
     "<scenario>\n<load/>\n<module-command command='UPAC' version='1' silent='yes'/>\n</scenario>",
     sc::load_error,
     {"ERROR line 3 <module-command>: silent: \"yes\" is neither true nor false"}},
    {"number_of_the_wrong_form",
     "<scenario>\n<load/>\n<menu-command list='x' item='1'/>\n</scenario>",
     sc::load_error,
     {"ERROR line 3 <menu-command>: list: not a number in range: x"}},
    {"number_out_of_range",
     "<scenario>\n<load/>\n<menu-command list='40000' item='1'/>\n</scenario>",
     sc::load_error,
     {"line 3 <menu-command>: list: not a number in range: 40000"}},
    {"four_character_code_of_three",
     "<scenario>\n<load/>\n<module-command command='UPA' version='1'/>\n</scenario>",
     sc::load_error,
     {"line 3 <module-command>: command: a four-character code has four characters: UPA"}},
    {"answer_of_no_kind",
     "<scenario>\n<fault op='undo_open' kind='sometimes'/>\n</scenario>",
     sc::load_error,
     {"line 2 <fault>: kind: \"sometimes\" is no answer"}},
    {"missing_attribute",
     "<scenario>\n<load/>\n<menu-command list='32500'/>\n</scenario>",
     sc::load_error,
     {"ERROR line 3 <menu-command>: missing attribute item"}},
    {"code_fault_without_its_code",
     "<scenario>\n<fault op='undo_open'/>\n</scenario>",
     sc::load_error,
     {"line 2 <fault>: missing attribute answer"}},
    {"unknown_operation",
     "<scenario>\n<fault op='nothing' answer='1'/>\n</scenario>",
     sc::load_error,
     {"line 2 <fault>: op: no such operation or function: nothing"}},
    {"library_call_cannot_be_absent",
     "<scenario>\n<fault op='BMAllocateHandle' kind='absent'/>\n</scenario>",
     sc::load_error,
     {"line 2 <fault>: BMAllocateHandle is no slot of the table"}},
    {"code_outside_a_family",
     "<scenario>\n<fault op='undo_open' code='ABCD' answer='1'/>\n</scenario>",
     sc::load_error,
     {"line 2 <fault>: undo_open takes no four-character code"}},
    {"absent_names_a_slot",
     "<scenario>\n<absent op='DGModalDialog'/>\n</scenario>",
     sc::load_error,
     {"line 2 <absent>: op: no such operation: DGModalDialog"}},
    {"command_before_load",
     "<scenario>\n<menu-command list='32500' item='1'/>\n<load/>\n</scenario>",
     sc::load_error,
     {"ERROR line 2 <menu-command>: no add-on is loaded"}},
    {"command_after_unload",
     "<scenario>\n<load/>\n<unload/>\n<element-batch codes='3'/>\n</scenario>",
     sc::load_error,
     {"line 4 <element-batch>: no add-on is loaded"}},
    {"second_load",
     "<scenario>\n<load/>\n<load/>\n</scenario>",
     sc::load_error,
     {"line 3 <load>: the add-on is loaded already"}},
    {"absent_after_load",
     "<scenario>\n<load/>\n<absent op='undo_open'/>\n</scenario>",
     sc::load_error,
     {"line 3 <absent>: slots are chosen before load"}},
    {"every_error_is_told",
     "<scenario>\n<dance/>\n<load sillly='1'/>\n<unload/>\n<unload/>\n</scenario>",
     sc::load_error,
     {"line 2 <dance>: unknown step", "line 3 <load>: unknown attribute sillly",
      "line 5 <unload>: no add-on is loaded"}},
    {"empty_scenario",
     "<scenario>\n</scenario>",
     sc::load_error,
     {"ERROR scenario: line 1: the scenario has no steps"}},
    {"not_xml", "<scenario>\n<load/>\n", sc::load_error, {"ERROR scenario: line 3"}},
    {"other_root", "<other/>", sc::load_error, {"the root element must be <scenario>"}},
    {"nested_steps",
     "<scenario><load><unload/></load></scenario>",
     sc::load_error,
     {"steps do not nest"}},
    {"fault_that_never_fires",
     "<scenario>\n<fault op='undo_open' nth='99' answer='1'/>\n<load/>\n"
     "<menu-command list='32500' item='1'/>\n</scenario>",
     sc::check_failed,
     {"FAIL line 2 <fault>: the fault never fired", "FAILED"}},
    {"processor_fault_that_never_fires",
     "<scenario>\n<load/>\n<processor-fault fault-code='0xC0000094' op='report_write'/>\n"
     "<menu-command list='32500' item='1'/>\n</scenario>",
     sc::check_failed,
     {"FAIL line 3 <processor-fault>: the fault never fired"}},
    {"fault_that_may_not_fire",
     "<scenario>\n<fault op='undo_open' nth='99' answer='1' may-not-fire='true'/>\n<load/>\n"
     "</scenario>",
     sc::passed,
     {"PASSED"},
     {"never fired"}},
    {"fault_that_fires",
     "<scenario>\n<load/>\n<fault op='undo_open' nth='1' kind='out-of-memory'/>\n"
     "<settings-dialog answer='cancel'/>\n"
     "<menu-command list='32500' item='4' expect-answer='0'/>\n</scenario>",
     sc::passed,
     {"menu: chose \"Wall Coverings...\"", "PASSED"},
     {"never fired", "undo: open"}},
    {"failed_load_still_tells_the_story",
     "<scenario>\n<load/>\n<unload/>\n<load application-code='1'/>\n</scenario>",
     sc::load_error,
     {"ERROR line 4 <load>: the add-on declined", "addon: loaded Veltrane Coverings",
      "addon: unloaded Veltrane Coverings"}},
    {"failed_load_still_tells_the_problems",
     "<scenario>\n<load/>\n<menu-command list='32500' item='5'/>\n<unload/>\n"
     "<load application-code='1'/>\n</scenario>",
     sc::load_error,
     {"ERROR line 5 <load>: the add-on declined", "report: menu 32500/5",
      "FAIL leak: handle of 24 bytes"},
     {},
     true},
};

class scenario_validation : public ::testing::TestWithParam<refusal> {};

TEST_P(scenario_validation, refused_or_told_as_the_table_says) {
  const refusal& r = GetParam();
  std::ostringstream out;
  // Both ways of telling are checked: the returned code and the text written to out.
  const int code =
      sc::play_text(r.probe ? testkit::probe_module : testkit::addon_module, r.scenario, out);
  // The checks are EXPECTs, so one run reports a wrong code together with each missing or unwanted
  // line. The full output is attached here once.
  EXPECT_EQ(code, r.exit_code) << out.str();
  for (const char* line : r.output) EXPECT_THAT(out.str(), HasSubstr(line));
  for (const char* line : r.absent) EXPECT_THAT(out.str(), Not(HasSubstr(line)));
}

// The row's name becomes part of the test's name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(refusals, scenario_validation, ::testing::ValuesIn(refusals),
                         [](const auto& info) { return std::string(info.param.name); });

// The size of a file is read in 64 bits: a file of 4 GiB and 37 bytes is refused as too large,
// never read as 37 bytes. The file is sparse, so it takes no disk.
TEST(scenario_file, a_file_over_the_cap_is_refused_by_its_full_size) {
  // The process id keeps test processes running at the same time from sharing a file.
  const auto path = std::filesystem::temp_directory_path() /
                    ("hostrun-large-" + std::to_string(getpid()) + ".xml");
  {
    // The stream lives in a block of its own, so it is flushed and closed before the file is
    // resized and read.
    std::ofstream f(path, std::ios::binary);
    // The tags take 28 bytes and the nine spaces bring them to 37. The text is a complete
    // scenario, so a reader that took the size for 37 would find something it could play, and the
    // refusal below would not come.
    f << "<scenario><load/></scenario>         ";  // 37 bytes
  }
  // 4294967296 + 37 = 4294967333, which is 37 again when cut to 32 bits. The cast comes before the
  // shift because shifting a 32-bit int by 32 is undefined. The added length reads as zero bytes.
  std::filesystem::resize_file(path, (uintmax_t(1) << 32) + 37);
  std::ostringstream out;
  // An EXPECT and not an ASSERT, so the file is removed even when the check fails.
  EXPECT_EQ(sc::play_file(testkit::addon_module, path.string(), out), sc::load_error);
  EXPECT_THAT(out.str(), HasSubstr("4294967333 bytes, more than a scenario may have"));
  std::filesystem::remove(path);
}

TEST(scenario_file, a_file_under_the_cap_is_played_whole) {
  const auto path = std::filesystem::temp_directory_path() /
                    ("hostrun-small-" + std::to_string(getpid()) + ".xml");
  {
    std::ofstream f(path, std::ios::binary);
    // The check is the last step, and it holds only if the load before it was played. A file read
    // short would lose its closing tag and be refused, as the not_xml row shows.
    f << "<scenario>\n<load/>\n<expect-transcript-contains text='addon: loaded'/>\n</scenario>\n";
  }
  std::ostringstream out;
  EXPECT_EQ(sc::play_file(testkit::addon_module, path.string(), out), sc::passed) << out.str();
  std::filesystem::remove(path);
  // The same path once more, now with no file behind it: an unreadable scenario gives the same
  // exit code as a refused one. The stream still holds the first run's text, so the check below
  // looks for a message that a passing run would not have written.
  EXPECT_EQ(sc::play_file(testkit::addon_module, path.string(), out), sc::load_error);
  EXPECT_THAT(out.str(), HasSubstr("ERROR cannot read"));
}

}  // namespace
