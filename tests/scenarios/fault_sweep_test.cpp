// The fault sweep: every scenario of scenarios/ (each played by its module) and the session of
// every command (the load, every menu command, the module command 'UPAC', an element batch and
// the unload), with each call of the add-on (slots and host library functions alike) failing in
// turn, once with each kind of answer the fault registry has, and then with each host-memory
// allocation failing in turn, the host's own in the add-on's name among them; each run in a
// process of its own (kit/forked_sweep.h). No run may let an exception reach the host, end its
// process, leave an undo step open that the add-on could have closed, leave anything at unload
// or lose an element. The suite faults a sample of the longest sessions' calls (every operation
// at least once); tools/sweep.sh runs every call. The internal-error dialog failing while it
// reports a failure is swept the same way, call by call.
#include <gmock/gmock.h>

#include <algorithm>
#include <exception>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "hostsim/elements/elements.h"
#include "kit/forked_sweep.h"
#include "kit/hostsim_fixture.h"
#include "kit/module_sweep.h"
#include "kit/settings_cancel.h"

namespace {

using hostsim::fault_answer;
using testkit::fault_kind;
using testkit::swept_session;

host::notification_record notification(int32_t code, int32_t type) {
  host::notification_record r;
  r.set<host::notification::event_code>(code);
  host::write<host::element_header::type>(r.data() + host::notification::header_offset, type);
  return r;
}

// Every command of the module, each a step: the problems the host found and every exception
// that reached it.
swept_session every_command() {
  swept_session s;
  s.name = "every_command";
  s.play = [](const std::function<void(hostsim::Host&)>& arm, const testkit::session_watch& watch) {
    host::reset_table();
    hostsim::Host host({.call_log = true});
    arm(host);
    const auto step = [&](const std::string& name, const std::function<void()>& play) {
      watch(host, name, false);
      play();
      watch(host, name, true);
    };
    bool loaded = false;
    step("load", [&] { loaded = host.load(testkit::addon_module); });
    if (loaded) {
      testkit::cancel_settings_dialogs(3);
      for (int16_t item = 1; item <= 4; ++item)
        step("menu 32500/" + std::to_string(item), [&] { host.menu_command(32500, item); });
      step("menu 32502/1", [&] { host.menu_command(32502, 1); });
      step("'UPAC'", [&] { host.module_command('UPAC', 1, nullptr, nullptr, false); });
      host::transform_record drag;
      drag.set<host::transform::edit_code>('DRAG');
      host.set_transform(drag);
      step("element batch", [&] {
        host.element_batch({notification(2, 1), notification(3, 1), notification(4, 7),
                            notification(5, 1), notification(3, 6)});
      });
      step("unload", [&] { host.unload(); });
    }
    hostsim::scenario::swept_run run;
    for (const hostsim::call_entry& c : host.calls())
      if (c.faulted) {
        run.fired = true;
        run.faulted_op = c.op;
        break;
      }
    run.calls = host.calls();
    run.allocations = hostsim::memory::allocation_count();
    run.problems = host.take_problems();
    for (auto& p : host.protocol())
      if (p.find("-> exception") != std::string::npos) run.problems.push_back("exception: " + p);
    return run;
  };
  return s;
}

std::vector<swept_session> sessions() {
  std::vector<swept_session> all;
  for (const std::string& file : testkit::scenario_files())
    all.push_back(testkit::scenario_session(file));
  all.push_back(every_command());
  return all;
}

class fault_sweep : public ::testing::TestWithParam<std::tuple<swept_session, fault_kind>> {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

TEST_P(fault_sweep, every_call_fails_in_turn) {
  const auto& [session, kind] = GetParam();
  const testkit::sweep_result out = testkit::sweep_session(session, kind, testkit::suite_plan());
  EXPECT_THAT(out.failures, ::testing::IsEmpty())
      << out.runs << " runs of " << out.calls << " calls";
  // Every session allocates, if only the load's; each makes more calls than that.
  EXPECT_GT(out.calls, kind.each_allocation ? 0u : 10u) << "the session makes more than that";
  EXPECT_GE(out.runs, out.operations) << "every operation is faulted at least once";
}

INSTANTIATE_TEST_SUITE_P(sessions, fault_sweep,
                         ::testing::Combine(::testing::ValuesIn(sessions()),
                                            ::testing::ValuesIn(testkit::swept_kinds())),
                         [](const auto& info) {
                           return std::get<0>(info.param).name + "_" +
                                  std::get<1>(info.param).label;
                         });

class fault_sweep_of_the_report : public ::testing::TestWithParam<fault_kind> {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

// ---- The sweep itself sees what goes wrong: sessions of this program's own that go wrong when
// their one host call fails, each in a way the sweep must report.

enum class wrong { loses_an_element, dies, leaks };

swept_session going_wrong(wrong how) {
  swept_session s;
  s.name = "going_wrong";
  s.play = [how](const std::function<void(hostsim::Host&)>& arm,
                 const testkit::session_watch& watch) {
    host::reset_table();
    hostsim::Host host({.call_log = true});
    host::import_table(host.table().data());
    host::set_token(host.token());
    host::element_record column;
    column.set<host::element_header::type>(2);
    hostsim::stored_element* kept = &host.elements().add(column, {});
    arm(host);
    watch(host, "replace", false);
    host::element_header_record header;
    header.set<host::element_header::guid>(kept->guid());
    const bool answered = host_element_get_header(header.data(), 0) == host::no_error;
    switch (how) {
      case wrong::loses_an_element:
        host.elements().remove(*kept);
        if (answered) host.elements().add(column, {});
        break;
      case wrong::dies:
        if (!answered) std::terminate();
        break;
      case wrong::leaks: {
        HostHandle h = BMAllocateHandle(8, 2, 0);
        if (answered) BMKillHandle(&h);
        break;
      }
    }
    watch(host, "replace", true);
    hostsim::scenario::swept_run run;
    run.calls = host.calls();
    for (const hostsim::call_entry& c : run.calls) run.fired = run.fired || c.faulted;
    for (const auto& b : hostsim::memory::live(hostsim::memory::origin::addon))
      run.problems.push_back("leak: " + b.kind + " of " + std::to_string(b.size) + " bytes");
    host::reset_table();
    return run;
  };
  return s;
}

TEST(fault_sweep_itself, sees_an_element_lost_a_process_that_died_and_a_leak) {
  const struct {
    wrong how;
    const char* seen;
  } cases[] = {
      {wrong::loses_an_element,
       "call 1 (element_get_header): replace: elements of type 2 lost: "
       "1 before, 0 after, 1 without the fault"},
      {wrong::dies, "call 1 (element_get_header): the process died in std::terminate"},
      {wrong::leaks, "call 1 (element_get_header): leak: handle of 8 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seen);
    const testkit::sweep_result out =
        testkit::sweep_session(going_wrong(c.how), testkit::fault_kinds[0], {});
    EXPECT_THAT(out.failures, ::testing::ElementsAre(c.seen));
  }
}

// The failure the dialog reports: a processor fault on entry to "Wall Coverings..."'s undo step.
hostsim::fault reported_failure() {
  return {"undo_open", std::nullopt, 1, int32_t(0xC0000094), fault_answer::processor_fault};
}

void report_one_failure(hostsim::Host& host) {
  if (!host.load(testkit::addon_module)) return;
  host.menu_command(32500, 4);
  host.unload();
}

// One call of the report, chosen by its name (and code) and its number among the calls of that
// name that a fault of the sweep's kind counts.
struct report_call {
  hostsim::call_entry call;
  uint64_t nth;
};

TEST_P(fault_sweep_of_the_report, the_internal_error_dialog_fails_call_by_call) {
  const fault_kind& a = GetParam();
  // The calls of the report: those after the reported fault, up to the callback's end.
  std::vector<report_call> report;
  {
    hostsim::Host host({.call_log = true});
    host.inject(reported_failure());
    report_one_failure(host);
    ASSERT_TRUE(host.transcript_contains("Internal Error"));
    const auto& calls = host.calls();
    auto at = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.faulted; });
    ASSERT_NE(at, calls.end());
    for (++at; at != calls.end() && at->in_callback; ++at) {
      uint64_t nth = 0;
      for (auto k = calls.begin(); k <= at; ++k)
        if (k->op == at->op && k->code == at->code &&
            (a.kind != fault_answer::processor_fault || k->in_callback))
          ++nth;
      report.push_back({*at, nth});
    }
    ASSERT_TRUE(std::any_of(report.begin(), report.end(),
                            [](const auto& r) { return r.call.op == "DGModalDialog"; }));
  }
  int swept = 0;
  for (const report_call& r : report) {
    if (a.kind == fault_answer::absent && r.call.slot == 0) continue;
    SCOPED_TRACE(r.call.op + "(" + r.call.args + ")");
    hostsim::Host host({.call_log = true});
    host.inject(reported_failure());
    host.inject({r.call.op, r.call.code, r.nth, a.answer, a.kind});
    report_one_failure(host);
    auto problems = host.take_problems();
    for (auto& step : host.protocol())
      if (step.find("-> exception") != std::string::npos) problems.push_back("exception: " + step);
    testkit::forgive_a_refused_close(r.call, problems);
    EXPECT_THAT(problems, ::testing::IsEmpty());
    ++swept;
  }
  EXPECT_GT(swept, 3);
}

INSTANTIATE_TEST_SUITE_P(answers, fault_sweep_of_the_report,
                         ::testing::ValuesIn(testkit::fault_kinds),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
