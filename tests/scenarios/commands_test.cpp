// Menu commands, the module command and element notifications through the simulated host, and
// the failure guard: every failure ends in the internal-error dialog and the answer 0.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Src/module/entry.h"
#include "framework/app/application.h"
#include "framework/app/undo_guard.h"
#include "framework/base/exception.h"
#include "host/forwarders.h"
#include "host/lib/memory.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/core/memory.h"
#include "kit/hostsim_fixture.h"
#include "kit/linked_task.h"
#include "kit/settings_cancel.h"
#include "kit/transcript_lines.h"

using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

using testkit::lines;
using testkit::shown_details;

class commands : public testkit::hostsim_fixture {};

// One menu command and its expected trace: `list` and `item` go to menu_command as they are, and
// `seen` holds the exact lines in order.
struct route_case {
  const char* label;
  int16_t list;
  int16_t item;
  std::vector<std::string> seen;  // menu and undo lines of the transcript
};
// Found by GoogleTest through argument-dependent lookup, so a failing case prints its label and
// not the raw bytes of the struct.
void PrintTo(const route_case& c, std::ostream* out) { *out << c.label; }

class menu_routes : public commands, public ::testing::WithParamInterface<route_case> {};

TEST_P(menu_routes, each_command_runs_inside_its_tool_s_undo_step) {
  const auto& c = GetParam();
  testkit::cancel_settings_dialogs(1);
  // Marks the end of the transcript so far; lines() then reads from here and leaves out whatever
  // loading the add-on wrote.
  const std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  // The match covers order and number, so a second undo step, a missing close or a step under
  // another title fails the case.
  EXPECT_THAT(lines(host(), {"menu", "undo"}, from), ElementsAreArray(c.seen));
  EXPECT_FALSE(host().undo_step_open());
  // A failure would be answered with 0 as well, so the answer alone proves nothing; that no dialog
  // was closed shows the command ran through.
  EXPECT_TRUE(hostsim::dg::closed().empty());
}

// Roof, slab and wall share the undo title "Create Coverings", so only the menu line with its item
// number tells these three apart. The label also becomes part of the test name and has to be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    cases, menu_routes,
    ::testing::Values(route_case{"column",
                                 32500,
                                 1,
                                 {"menu: chose \"Column Coverings...\" (32500/1)",
                                  "undo: open: Column Accessory", "undo: close: Column Accessory"}},
                      route_case{"roof",
                                 32500,
                                 2,
                                 {"menu: chose \"Roof Coverings...\" (32500/2)",
                                  "undo: open: Create Coverings", "undo: close: Create Coverings"}},
                      route_case{"slab",
                                 32500,
                                 3,
                                 {"menu: chose \"Slab Coverings...\" (32500/3)",
                                  "undo: open: Create Coverings", "undo: close: Create Coverings"}},
                      route_case{"wall",
                                 32500,
                                 4,
                                 {"menu: chose \"Wall Coverings...\" (32500/4)",
                                  "undo: open: Create Coverings", "undo: close: Create Coverings"}},
                      route_case{"upgrade",
                                 32502,
                                 1,
                                 {"menu: chose \"Upgrade Coverings\" (32502/1)",
                                  "undo: open: Upgrade Accessory Objects",
                                  "undo: close: Upgrade Accessory Objects"}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(commands, the_module_command_and_element_events_are_answered_0) {
  EXPECT_EQ(host().module_command('UPAC', 1, nullptr, nullptr, false), 0);
  EXPECT_EQ(host().module_command('UPAC', 1, nullptr, nullptr, true), 0);
  // Each type gets a fresh batch of three records with the codes 2, 3 and 4, since `code` starts
  // over inside the loop.
  for (int32_t type : {1, 2, 3, 6}) {
    std::vector<host::notification_record> batch(3);
    int32_t code = 2;
    for (auto& rec : batch) {
      rec.set<host::notification::event_code>(code++);
      // The element header lies inside the notification record, so its type field is written at
      // the header's offset from the start of the record.
      host::write<host::element_header::type>(rec.data() + host::notification::header_offset, type);
    }
    EXPECT_TRUE(host().element_batch(batch));
  }
  EXPECT_FALSE(host().undo_step_open());
  EXPECT_TRUE(hostsim::dg::closed().empty());
  // The third record of the type 2 batch carries code 4; finding it in the transcript shows that
  // the records were delivered with the values set above.
  EXPECT_TRUE(host().transcript_contains("notify: element event 4, type 2"));
}

// A processor fault inside the real module's command: the translated text names the tool that
// was being asked, and the step it could not open stays closed.
struct fault_case {
  const char* label;
  int16_t list;
  int16_t item;
  // Compared as a whole with the text of the dialog, tool name and full stop included.
  std::string details;
};
void PrintTo(const fault_case& c, std::ostream* out) { *out << c.label; }

class module_faults : public commands, public ::testing::WithParamInterface<fault_case> {};

TEST_P(module_faults, a_fault_names_the_tool_last_asked) {
  const auto& c = GetParam();
  testkit::cancel_settings_dialogs(1);
  // The fault strikes in the host call that would open the undo step, so no step exists yet when
  // the failure is handled.
  host().raise_processor_fault({0xC0000094, "undo_open", std::nullopt});
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  // Shows that the fault was really raised; a command that never reached undo_open would also
  // answer 0.
  EXPECT_FALSE(host().processor_fault_pending());
  EXPECT_EQ(shown_details(), c.details);
  EXPECT_FALSE(host().undo_step_open());
  // The add-on goes on as before.
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  // Still the one dialog of the fault: the second, undisturbed run of the same command added none.
  EXPECT_EQ(hostsim::dg::closed().size(), 1u);
}

// The wall case shows that the text takes the tool's own name and not its undo title: the step is
// "Create Coverings", the tool "Host Accessory".
INSTANTIATE_TEST_SUITE_P(
    cases, module_faults,
    ::testing::Values(
        fault_case{"column", 32500, 1,
                   "An integer divide by zero error has occurred in the Column Accessory tool."},
        fault_case{"wall", 32500, 4,
                   "An integer divide by zero error has occurred in the Host Accessory tool."},
        fault_case{
            "upgrade", 32502, 1,
            "An integer divide by zero error has occurred in the Upgrade Accessory Objects tool."}),
    [](const auto& info) { return std::string(info.param.label); });

// The order of the calls matters: the module command has to fault before another callback of this
// test has run, or the first text would already be a translated one.
TEST_F(commands, a_fault_in_the_module_command_and_in_an_element_event_ends_in_the_dialog) {
  host().raise_processor_fault({0xC0000005, "keep_loaded", std::nullopt});
  EXPECT_EQ(host().module_command('UPAC', 1, nullptr, nullptr, false), 0);
  // The guard's first call comes before its translator is installed: the fault goes on
  // untranslated.
  EXPECT_EQ(shown_details(), "No internal error information is available.");
  // Once a callback has installed it, the translator stays: the text names the task asked last,
  // here in the callback before.
  host::notification_record rec;
  EXPECT_EQ(host().element_event(rec), 0);
  // The same code in the same host call as the first fault, so the different text comes from the
  // translator being installed by now.
  host().raise_processor_fault({0xC0000005, "keep_loaded", std::nullopt});
  EXPECT_EQ(host().element_event(rec), 0);
  EXPECT_EQ(shown_details(),
            "An access violation error has occurred in the Upgrade Accessory Objects tool.");
  // Two faults, two dialogs; the element event between them ran without one.
  EXPECT_EQ(hostsim::dg::closed().size(), 2u);
}

// ---- The failure guard, one table.
//
// The commands of the module cannot fail yet, so the failing command is a task of the linked copy
// of the add-on: its menu handler is installed with the host for the menu 32500 in place of the
// module's, and the host calls it as it calls any handler. The task opens its undo step and fails.

enum class failure {
  archi,
  std_library,
  host_memory,
  no_class,
  // Both fault kinds take the same path through the task; the code armed by the test decides
  // whether the text is translated.
  translated_fault,
  untranslated_fault
};

// Fails in the way chosen at construction, with its undo step already open: three kinds throw
// directly, the others fail inside a host call.
class failing_task : public Archi_frame::Archi_task {
 public:
  explicit failing_task(failure how) : how_(how) {}
  bool on_menu_command(Archi_frame::Archi_menu_event&) override {
    // A local object, so an exception leaving the switch destroys it and closes the step during
    // unwinding, before the guard's dialog appears.
    Archi_frame::Archi_undo_guard undo("Failing Step");
    switch (how_) {
      case failure::archi:
        throw Archi_frame::Archi_except_badindex("Archi_path");
      case failure::std_library:
        throw std::out_of_range("vector::_M_range_check");
      case failure::host_memory:
        // Arms the very next host allocation, the 16 bytes requested on the following line;
        // nothing that allocates may come between.
        hostsim::memory::fail_allocation(1);
        HostMemFree(HostMemAllocate(16));
        break;
      case failure::no_class:
        // An int has no message to read, so the dialog falls back to its text for missing
        // information.
        throw 42;
      case failure::translated_fault:
      case failure::untranslated_fault:
        // The armed fault is raised in this call, so the line must not turn up in the transcript.
        host_report_write("before the fault", 0);
        break;
    }
    // Reached only when nothing failed; the step is then closed here and the command succeeds
    // without a dialog.
    undo.close();
    return true;
  }
  // Differs from the undo title "Failing Step", so the expected text can show which of the two the
  // translator uses.
  std::string name() const override { return "Failing Probe"; }

 private:
  failure how_;
};

struct guard_case {
  const char* label;
  failure how;
  uint32_t fault_code;  // raised in report_write when not 0
  std::string details;
};
void PrintTo(const guard_case& c, std::ostream* out) { *out << c.label; }

class failure_guard : public commands, public ::testing::WithParamInterface<guard_case> {
 protected:
  // The task is dropped first, while the fixture it was listed under is still up.
  void TearDown() override {
    testkit::drop_linked_task(task_);
    commands::TearDown();
  }
  failing_task* task_ = nullptr;
};

TEST_P(failure_guard, shows_the_details_closes_the_step_and_answers_0) {
  const auto& c = GetParam();
  // Comes before the handler is installed, because host_install_menu_handler is called from the
  // test's own copy of the add-on.
  connect_forwarders();
  task_ = new failing_task(c.how);
  testkit::list_linked_task(task_);
  // An assertion that stops the test: without this handler the command would go to the module's
  // own wall tool and the later checks would mean nothing.
  ASSERT_EQ(host_install_menu_handler(32500, &menu_command_handler), 0);
  // Armed only for the two fault cases; a code of 0 leaves the failure to the task itself.
  if (c.fault_code) host().raise_processor_fault({c.fault_code, "report_write", std::nullopt});

  const std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, 4), 0);
  EXPECT_EQ(shown_details(), c.details);
  EXPECT_FALSE(host().undo_step_open());
  const auto undo = lines(host(), {"undo"}, from);
  EXPECT_THAT(undo, testing::ElementsAre("undo: open: Failing Step", "undo: close: Failing Step"));
  // The step closes while the failure passes, before the dialog opens.
  const auto seen = lines(host(), {"undo", "dialog"}, from);
  // Guards the index below and asks for at least three lines: the open, the close and one from the
  // dialog.
  ASSERT_GE(seen.size(), 3u);
  // With the open at index 0, a close at index 1 leaves the dialog's lines no place before it.
  EXPECT_EQ(seen[1], "undo: close: Failing Step");
  EXPECT_FALSE(host().transcript_contains("report: before the fault"));
}

// The failed host allocation is reported with the standard library's prefix, like the out_of_range
// case. The fault 0xC0000096 gets no translation and ends in the same text as the thrown int.
INSTANTIATE_TEST_SUITE_P(
    cases, failure_guard,
    ::testing::Values(
        guard_case{"framework_exception", failure::archi, 0,
                   "Attempt to use invalid array index.  Error rasied by class Archi_path."},
        guard_case{"standard_library_exception", failure::std_library, 0,
                   "Error reported in standard template library:   vector::_M_range_check"},
        guard_case{
            "host_out_of_memory", failure::host_memory, 0,
            "Error reported in standard template library:   Host memory manager: out of memory."},
        guard_case{"value_of_no_exception_class", failure::no_class, 0,
                   "No internal error information is available."},
        guard_case{"translated_processor_fault", failure::translated_fault, 0xC0000005,
                   "An access violation error has occurred in the Failing Probe tool."},
        guard_case{"untranslated_processor_fault", failure::untranslated_fault, 0xC0000096,
                   "No internal error information is available."}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
