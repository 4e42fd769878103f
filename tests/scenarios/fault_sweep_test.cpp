// The fault sweep of a whole session: the load, every menu command (32500 items 1 to 4, 32502
// item 1), the module command 'UPAC', an element batch and the unload, with each call of the
// add-on (slots and host library functions alike) failing in turn, once with each kind of
// answer. No run may let an exception reach the host, leave an undo step open that the add-on
// could have closed, or leak. The internal-error dialog failing while it reports a failure is
// swept the same way, call by call.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/forwarders.h"
#include "hostsim/core/host.h"
#include "kit/hostsim_fixture.h"
#include "kit/module_sweep.h"
#include "kit/settings_cancel.h"

namespace {

using hostsim::fault_answer;

constexpr uint64_t most_runs = 2000;

struct answer_case {
  const char* label;
  fault_answer kind;
  int32_t answer;
};
void PrintTo(const answer_case& c, std::ostream* out) { *out << c.label; }

const answer_case answers[] = {
    {"error_code", fault_answer::code, host::err_generic},
    {"out_of_memory", fault_answer::out_of_memory, 0},
    {"processor_fault", fault_answer::processor_fault, int32_t(0xC0000005)},
    {"absent_slot", fault_answer::absent, 0},
};

host::notification_record notification(int32_t code, int32_t type) {
  host::notification_record r;
  r.set<host::notification::event_code>(code);
  host::write<host::element_header::type>(r.data() + host::notification::header_offset, type);
  return r;
}

// The session; the host's problems and every exception that reached it.
std::vector<std::string> one_session(hostsim::Host& host) {
  if (host.load(testkit::addon_module)) {
    testkit::cancel_settings_dialogs(3);
    for (int16_t item = 1; item <= 4; ++item) host.menu_command(32500, item);
    host.menu_command(32502, 1);
    host.module_command('UPAC', 1, nullptr, nullptr, false);
    host::transform_record drag;
    drag.set<host::transform::edit_code>('DRAG');
    host.set_transform(drag);
    host.element_batch({notification(2, 1), notification(3, 1), notification(4, 7),
                        notification(5, 1), notification(3, 6)});
    host.unload();
  }
  auto problems = host.take_problems();
  for (auto& step : host.protocol())
    if (step.find("-> exception") != std::string::npos) problems.push_back("exception: " + step);
  return problems;
}

class fault_sweep : public ::testing::TestWithParam<answer_case> {
 protected:
  void SetUp() override { host::reset_table(); }
  void TearDown() override { host::reset_table(); }
};

TEST_P(fault_sweep, each_call_of_the_session_fails_in_turn) {
  const answer_case& a = GetParam();
  uint64_t n = 1;
  for (; n <= most_runs; ++n) {
    SCOPED_TRACE(n);
    hostsim::Host host({.call_log = true});
    host.inject({"", std::nullopt, n, a.answer, a.kind});
    auto problems = one_session(host);
    const hostsim::call_entry* faulted = testkit::faulted_call(host);
    if (!faulted) break;
    testkit::forgive_a_refused_close(*faulted, problems);
    EXPECT_THAT(problems, ::testing::IsEmpty())
        << "faulted: " << faulted->op << "(" << faulted->args << ")";
  }
  EXPECT_GT(n, 10u) << "the session makes more calls than that";
  EXPECT_LE(n, most_runs);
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

TEST_P(fault_sweep, the_internal_error_dialog_fails_call_by_call) {
  const answer_case& a = GetParam();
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

INSTANTIATE_TEST_SUITE_P(answers, fault_sweep, ::testing::ValuesIn(answers),
                         [](const auto& info) { return std::string(info.param.label); });

}  // namespace
