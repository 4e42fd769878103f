// Failures in what closes a host state: the undo step, the resource module, the process window.
// On the normal path the close is an explicit call whose failure ends in the internal-error
// dialog; while another failure passes, the destructors close and keep that first failure. No
// exception reaches the host, nothing is closed twice, the callback answers 0.
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "Src/module/entry.h"
#include "framework/app/addon_module.h"
#include "framework/app/application.h"
#include "framework/app/progress.h"
#include "framework/app/undo_guard.h"
#include "framework/base/exception.h"
#include "framework/base/resource_scope.h"
#include "host/forwarders.h"
#include "hostsim/dialogs/dg.h"
#include "kit/hostsim_fixture.h"
#include "kit/linked_task.h"
#include "kit/settings_cancel.h"
#include "kit/transcript_lines.h"

using ::testing::ElementsAre;
using testkit::shown_details;

namespace {

// Calls of one operation in the call log; for a family, of one code.
int calls_of(const hostsim::Host& host, std::string_view op, std::string_view args_start = "") {
  int n = 0;
  for (const auto& c : host.calls())
    if (c.op == op && c.args.starts_with(args_start)) ++n;
  return n;
}

class destructor_faults_base : public testkit::hostsim_fixture {
 protected:
  void SetUp() override {
    hostsim_fixture::SetUp();
    host().set_call_log(true);
    testkit::cancel_settings_dialogs(2);
  }
  // The step the add-on could not close stays open; the host closes it and says so.
  void expect_only_the_step_left_open() {
    auto problems = host().take_problems();
    ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
    EXPECT_THAT(problems[0], ::testing::HasSubstr("returned with the undo step"));
  }
};

// ---- The five menu commands of the module, their undo step failing to close.

struct command_case {
  const char* label;
  int16_t list;
  int16_t item;
  const char* tool;
};
void PrintTo(const command_case& c, std::ostream* out) { *out << c.label; }

const command_case commands[] = {
    {"column", 32500, 1, "Column Accessory"},
    {"roof", 32500, 2, "Host Accessory"},
    {"slab", 32500, 3, "Host Accessory"},
    {"wall", 32500, 4, "Host Accessory"},
    {"upgrade", 32502, 1, "Upgrade Accessory Objects"},
};

class destructor_faults : public destructor_faults_base,
                          public ::testing::WithParamInterface<command_case> {};

TEST_P(destructor_faults, an_error_code_from_undo_close_ends_in_the_dialog) {
  const auto& c = GetParam();
  host().inject({"undo_close", std::nullopt, 0, host::err_generic});
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  EXPECT_EQ(shown_details(), "Error closing the undoable operation.");
  EXPECT_EQ(calls_of(host(), "undo_close"), 1) << "closed once, not again while unwinding";
  expect_only_the_step_left_open();
}

TEST_P(destructor_faults, a_processor_fault_in_undo_close_ends_in_the_dialog) {
  const auto& c = GetParam();
  host().raise_processor_fault({0xC0000005, "undo_close", std::nullopt});
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  EXPECT_FALSE(host().processor_fault_pending());
  EXPECT_EQ(shown_details(),
            std::string("An access violation error has occurred in the ") + c.tool + " tool.");
  EXPECT_EQ(calls_of(host(), "undo_close"), 1);
  expect_only_the_step_left_open();
}

// The first restore after a failed close is the internal-error dialog's own: the dialog breaks,
// and still nothing reaches the host and every activation is restored once.
TEST_P(destructor_faults, a_processor_fault_in_the_dialog_s_restore_is_contained) {
  const auto& c = GetParam();
  host().inject({"undo_close", std::nullopt, 0, host::err_generic});
  host().raise_processor_fault({0xC0000005, "resource_module_restore", std::nullopt});
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  EXPECT_FALSE(host().processor_fault_pending());
  EXPECT_EQ(calls_of(host(), "resource_module_restore"),
            calls_of(host(), "resource_module_activate"));
  EXPECT_TRUE(hostsim::dg::open_dialogs().empty());
  expect_only_the_step_left_open();
  // The next command runs normally.
  host().clear_faults();
  EXPECT_EQ(host().menu_command(c.list, c.item), 0);
  EXPECT_TRUE(host().take_problems().empty());
}

INSTANTIATE_TEST_SUITE_P(cases, destructor_faults, ::testing::ValuesIn(commands),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- A task of the linked copy: its close fails on the normal path, or another failure passes
// while a destructor's close fails.

enum class action { read_name, throw_in_scope, throw_with_window_open, close_window };

class closing_task : public Archi_frame::Archi_task {
 public:
  explicit closing_task(action what) : what_(what) {}
  bool on_menu_command(Archi_frame::Archi_menu_event&) override {
    Archi_frame::Archi_undo_guard undo("Closing Step");
    switch (what_) {
      case action::read_name:
        name_ = Archi_frame::addon_name(Archi_frame::the_application());
        break;
      case action::throw_in_scope: {
        Archi_frame::Archi_resource_scope scope;
        throw Archi_frame::Archi_except_badindex("Closing Probe");
      }
      case action::throw_with_window_open: {
        Archi_frame::Archi_progress progress;
        progress.set_close_on_destruction(true);
        progress.open("Closing", 1);
        throw Archi_frame::Archi_except_badindex("Closing Probe");
      }
      case action::close_window: {
        Archi_frame::Archi_progress progress;
        progress.set_close_on_destruction(true);
        progress.open("Closing", 1);
        progress.close();
        break;
      }
    }
    undo.close();
    return true;
  }
  std::string name() const override { return "Closing Probe"; }

 private:
  action what_;
  std::string name_;
};

// The fault a case raises. Kept as plain values: GCC 12 at -O3 takes the string of a
// hostsim::processor_fault in a static table for uninitialized where the table is made
// (-Wmaybe-uninitialized).
struct fault_in {
  uint32_t code;
  const char* op;
  std::optional<host::fourcc> slot;
};

struct task_case {
  const char* label;
  action what;
  fault_in fault;
  std::string details;
  const char* op;  // the operation that faulted
  const char* args = "";
};
void PrintTo(const task_case& c, std::ostream* out) { *out << c.label; }

const std::string badindex =
    "Attempt to use invalid array index.  Error rasied by class Closing Probe.";
const std::string violation = "An access violation error has occurred in the Closing Probe tool.";

const task_case task_cases[] = {
    {"restore_fails_on_the_normal_path",
     action::read_name,
     {0xC0000005, "resource_module_restore", std::nullopt},
     violation,
     "resource_module_restore"},
    {"undo_close_fails_while_a_failure_passes",
     action::throw_in_scope,
     {0xC0000005, "undo_close", std::nullopt},
     badindex,
     "undo_close"},
    {"restore_fails_while_a_failure_passes",
     action::throw_in_scope,
     {0xC0000005, "resource_module_restore", std::nullopt},
     badindex,
     "resource_module_restore"},
    {"window_close_fails_while_a_failure_passes",
     action::throw_with_window_open,
     {0xC0000005, "interface_call", 'CPWD'},
     badindex,
     "interface_call",
     "'CPWD'"},
    {"window_close_fails_on_the_normal_path",
     action::close_window,
     {0xC0000005, "interface_call", 'CPWD'},
     violation,
     "interface_call",
     "'CPWD'"},
};

class destructor_faults_in_a_task : public destructor_faults_base,
                                    public ::testing::WithParamInterface<task_case> {
 protected:
  void TearDown() override {
    testkit::drop_linked_task(task_);
    destructor_faults_base::TearDown();
  }
  closing_task* task_ = nullptr;
};

TEST_P(destructor_faults_in_a_task, keep_the_first_failure_and_close_nothing_twice) {
  const auto& c = GetParam();
  connect_forwarders();
  task_ = new closing_task(c.what);
  testkit::list_linked_task(task_);
  ASSERT_EQ(host_install_menu_handler(32500, &menu_command_handler), 0);
  host().raise_processor_fault({c.fault.code, c.fault.op, c.fault.slot});

  const std::size_t from = host().transcript().size();
  EXPECT_EQ(host().menu_command(32500, 4), 0);
  EXPECT_FALSE(host().processor_fault_pending());
  EXPECT_EQ(shown_details(), c.details);
  // The dialog restores the module again for itself: the restores are counted by their pairs.
  if (std::string(c.op) != "resource_module_restore") {
    EXPECT_EQ(calls_of(host(), c.op, c.args), 1);
  }
  EXPECT_EQ(calls_of(host(), "resource_module_restore"),
            calls_of(host(), "resource_module_activate"));
  if (std::string(c.op) == "undo_close") {
    expect_only_the_step_left_open();
  } else {
    EXPECT_THAT(testkit::lines(host(), {"undo"}, from),
                ElementsAre("undo: open: Closing Step", "undo: close: Closing Step"));
  }
}

INSTANTIATE_TEST_SUITE_P(cases, destructor_faults_in_a_task, ::testing::ValuesIn(task_cases),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
