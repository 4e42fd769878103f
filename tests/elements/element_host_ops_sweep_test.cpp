// Fault sweeps over following a transformation, observing, selecting a set and using it as the
// drawing's list: each host call, then each host-memory allocation, fails in turn. Every run
// answers false, throws nothing and leaks nothing.
#include <gmock/gmock.h>

#include "framework/app/event.h"
#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "framework/elements/select.h"
#include "kit/fault_sweep.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;

constexpr uint64_t most_runs = 300;

void session(hostsim::Host& h) {
  for (double x : {1.0, 2.0}) {
    host::element_record r;
    r.set<eh::type>(host::line::type);
    r.set<host::line::end_x>(x);
    h.elements().add(r, {});
  }
  host::transform_record t;
  t.set<host::transform::edit_code>('DRAG');
  t.set<host::transform::displacement_x>(1);
  h.set_transform(t);
  host::notification_record edit;
  edit.set<host::notification::event_code>(4);
  host_undo_open(u"Sweep");
  {
    Archi_plan plan(nullptr, 0, true);
    Archi_select set(&plan, 2);
    for (int32_t i = 1; i <= 2; ++i)
      if (auto e = plan.get_element_at(i, host::line::type)) set.add(e.release(), false);
    for (int32_t i = 0; i < set.count(); ++i) {
      Archi_element* e = set.pick_at(i)->get_element();
      e->follow_transformation(Archi_element_event(edit.data()));
      e->observe(true);
    }
    set.select_all();
    plan.use_set(&set);
    plan.list_count();
  }
  host_undo_close();
}

TEST(element_host_ops_fault_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 12u);
}

TEST(element_host_ops_fault_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 6u);
}

}  // namespace
