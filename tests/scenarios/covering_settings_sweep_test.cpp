// Fault sweeps over the first use of the column covering settings (scenarios/
// covering_settings.xml: a column selected, the chosen layer hidden, "Show Layer", OK): the n-th
// host call, or the n-th host-memory allocation, of the command fails, for n = 1, 2, ... (every
// fourth under the sanitizers, each run apart, kit/forked_sweep.h) until a run in which no fault
// fired. The command always ends with its undo step closed, nothing leaks, and the object type's
// defaults are the old ones, the reset ones or the accepted ones, never a mixture.
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "host/element_records.h"
#include "host/forwarders.h"
#include "hostsim/project/attributes.h"
#include "hostsim/library/builtin_library.h"
#include "hostsim/dialogs/dg.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/library/parameters.h"
#include "hostsim/dialogs/settings_dialog.h"
#include "kit/forked_sweep.h"
#include "kit/hostsim_fixture.h"
#include "kit/module_sweep.h"
#include "kit/sweep_stride.h"

namespace {

namespace sd = hostsim::settings_dialog;
constexpr uint64_t most_runs = 400;
constexpr int16_t coverings_layer = 3;

// What the sweep compares of the column covering's defaults.
struct settings {
  int32_t part = 0;
  double height = 0;
  double core_depth = 0;
  bool operator==(const settings&) const = default;
};
std::ostream& operator<<(std::ostream& out, const settings& s) {
  return out << "{part " << s.part << ", ZZYZX " << s.height << ", ac_core_depth " << s.core_depth
             << "}";
}

double number_of(const hostsim::parameter_list& list, const char* name) {
  const auto* p = hostsim::find_parameter(list, name);
  return p ? p->number() : -1;
}

settings defaults_of(hostsim::Host& h) {
  auto& store = h.elements();
  const auto list = hostsim::kept_parameters(store.default_memo(6, 'VCCV'));
  return {store.defaults(6, 'VCCV').get<host::field<int32_t, 264>>(), number_of(list, "ZZYZX"),
          number_of(list, "ac_core_depth")};
}

// The project of the scenario, the user's earlier settings (ZZYZX 7) and the user's answers,
// twice over: a failure may make the chooser ask again.
void set_up(hostsim::Host& h) {
  auto& store = h.elements();
  host::element_record column;
  column.set<host::element_header::type>(2);
  column.set<host::element_header::layer>(1);
  const host::guid g = store.add(column, {}).guid();
  host::neig_record neig;
  neig.set<host::neig::type>(hostsim::neig_type_of_element(2));
  neig.set<host::neig::guid>(g);
  store.select(neig, true);
  h.attributes().set_layer_flags(coverings_layer, 1);
  hostsim::parameter_list list = hostsim::kept_parameters(store.default_memo(6, 'VCCV'));
  for (auto& p : list)
    if (p.name() == "ZZYZX") p.record.set<host::parameter::number>(7);
  hostsim::keep_parameter_list(list, store.default_memo(6, 'VCCV'));
  for (int i = 0; i < 2; ++i) {
    sd::answer a;
    a.layer = coverings_layer;
    a.parameters = {{"ac_core_depth", 0.25}};
    sd::script(a);
    hostsim::dg::script_alert(std::string("Show Layer"));
  }
}

// One run: set-up, the armed failure, the command, the checks, unload; the problems found.
template <class Arm>
std::vector<std::string> one_run(hostsim::Host& h, Arm arm) {
  std::vector<std::string> problems;
  if (!h.load(testkit::addon_module)) return {"not loaded: " + h.load_error()};
  set_up(h);
  const settings old = defaults_of(h);
  const int32_t part = hostsim::builtin_library::part_of_resource(137);
  // The dialog's change lands on what the defaults held: the reset ones, or the old ones when
  // the reset did not happen.
  const settings reset{part, 1, 0.3}, accepted{part, 1, 0.25}, accepted_over_old{part, 7, 0.25};
  arm(h);
  h.menu_command(32500, 1);
  const settings now = defaults_of(h);
  if (!(now == old || now == reset || now == accepted || now == accepted_over_old)) {
    std::ostringstream out;
    out << "partial defaults " << now;
    problems.push_back(out.str());
  }
  if (h.undo_step_open()) problems.push_back("the undo step is open");
  h.unload();
  for (auto& p : h.problems()) problems.push_back(p);
  for (auto& step : h.protocol())
    if (step.find("-> exception") != std::string::npos) problems.push_back("exception: " + step);
  // A refused close leaves the step open, which the host then closes; a failed alert makes the
  // chooser ask again until the user's answers run out.
  std::erase_if(problems, [](const std::string& p) {
    return p.find("with the undo step") != std::string::npos ||
           p.find("without a scripted answer") != std::string::npos;
  });
  return problems;
}

class covering_settings_sweep : public ::testing::Test {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

TEST_F(covering_settings_sweep, failing_each_host_call_of_the_command_in_turn) {
  uint64_t n = 1;
  for (; n <= most_runs; n += testkit::sweep_stride) {
    SCOPED_TRACE(n);
    const testkit::child_run run = testkit::run_apart([&] {
      hostsim::Host h({.call_log = true});
      auto problems = one_run(h, [n](hostsim::Host& host) {
        host.inject({"", std::nullopt, n, host::err_generic, hostsim::fault_answer::code, true});
      });
      const hostsim::call_entry* faulted = testkit::faulted_call(h);
      if (!faulted) return testkit::child_run{};
      return testkit::child_run{true, faulted->op + "(" + faulted->args + ")", problems};
    });
    if (!run.fired) break;
    EXPECT_THAT(run.problems, ::testing::IsEmpty()) << "faulted: " << run.faulted;
  }
  EXPECT_GT(n, 20u) << "the command makes more host calls than that";
  EXPECT_LE(n, most_runs);
}

TEST_F(covering_settings_sweep, failing_each_host_memory_allocation_of_the_command_in_turn) {
  uint64_t n = 1;
  for (; n <= most_runs; n += testkit::sweep_stride) {
    SCOPED_TRACE(n);
    const testkit::child_run run = testkit::run_apart([&] {
      hostsim::Host h;
      uint64_t before = 0;
      auto problems = one_run(h, [n, &before](hostsim::Host&) {
        before = hostsim::memory::allocation_count();
        hostsim::memory::fail_allocation(n);
      });
      return testkit::child_run{hostsim::memory::allocation_count() - before >= n, "allocation",
                                problems};
    });
    EXPECT_THAT(run.problems, ::testing::IsEmpty());
    if (!run.fired) break;
  }
  EXPECT_GT(n, 5u);
  EXPECT_LE(n, most_runs);
}

}  // namespace
