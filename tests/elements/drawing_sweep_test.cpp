// Fault sweeps over a walk, a store and a create: each host call, then each host-memory
// allocation, fails in turn. Every run answers false or null, throws nothing and leaks nothing.
#include <gmock/gmock.h>

#include "framework/construction/line.h"
#include "framework/elements/plan.h"
#include "framework/library/attribute_kinds.h"
#include "host/forwarders.h"
#include "hostsim/elements/elements.h"
#include "hostsim/core/host.h"
#include "hostsim/core/memory.h"
#include "kit/fault_sweep.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;

constexpr uint64_t most_runs = 400;

// A walk with every wrapper, a lookup and a store, and a create. What went right does not
// matter here; the run must end cleanly.
void session(hostsim::Host& h) {
  for (double x : {1.0, 2.0, 3.0}) {
    host::element_record r;
    r.set<eh::type>(host::line::type);
    r.set<host::line::end_x>(x);
    h.elements().add(r, {});
  }
  const host::guid first = h.elements().find(host::line::type, 1)->guid();
  host_undo_open(u"Sweep");
  {
    Archi_plan plan(nullptr, 0, true);
    for (bool on = plan.first(); on; on = plan.next()) {
      auto current = plan.get_current();
      if (current) current->get_neig();
    }
    if (auto e = plan.get_element(first, host::line::type)) {
      if (auto* l = Archi_line::from_element(e.get())) {
        l->replace_pen(Archi_pen());
        l->store(nullptr, nullptr);
      }
    }
    host::element_record fresh;
    fresh.set<eh::type>(host::line::type);
    Archi_line made(fresh, nullptr, nullptr);
    made.create(&plan);
    plan.use_selection();
  }
  host_undo_close();
}

TEST(drawing_fault_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 40u)
      << "the session makes more host calls than that";
}

TEST(drawing_fault_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 4u)
      << "wrappers and header lists come from host memory";
}

}  // namespace
