// A fault sweep over a hatch cut with the stores of its pieces, a circle store and a polyline
// store: every host call, then every host-memory allocation, fails in turn. The answers are
// false or null, the host keeps every element it had (a stored circle is replaced), and nothing
// is left live.
#include <gmock/gmock.h>

#include <cstring>
#include <memory>

#include "framework/drafting/circle_arc.h"
#include "framework/drafting/hatch.h"
#include "framework/drafting/spline_polyline.h"
#include "framework/elements/plan.h"
#include "kit/fault_sweep.h"
#include "kit/outline_memo.h"
#include "kit/straight_cut_line.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;

constexpr uint64_t most_runs = 600;

// Adds an element made from a copy of the type's defaults. With an outline, the counts go into the
// record at the type's own offset, the memo flag is set and the arrays become memo parts. Without
// one, counts_at is not used and the memo stays empty.
const hostsim::stored_element& seed(hostsim::element_store& st, uint32_t type,
                                    const testkit::outline_arrays* outline, std::size_t counts_at) {
  host::element_record r = st.defaults(type, 0);
  hostsim::memo_parts parts;
  if (outline) {
    const host::polygon_counts_record c = testkit::counts_of(*outline);
    std::memcpy(r.data() + counts_at, c.data(), c.size);
    r.set<eh::has_memo>(1);
    parts = testkit::to_parts(*outline);
  }
  return st.add(r, std::move(parts));
}

// Runs once for each failure, so any step may be refused: each wrapper is tested for null before
// use, and a failed store is no error in itself. What must hold in every run is checked at the
// end, against the host's elements.
void session(hostsim::Host& h) {
  hostsim::element_store& st = h.elements();
  testkit::outline_arrays framed;
  // A 6 by 6 square with a 2 by 2 hole, the hole wound the opposite way.
  framed.contour({{0, 0}, {6, 0}, {6, 6}, {0, 6}}).contour({{2, 2}, {2, 4}, {4, 4}, {4, 2}});
  testkit::outline_arrays path;
  // Entry 0 of both arrays is a filler: the three points stand at 1 to 3, and ends[1] = 3 names
  // the last.
  path.coords = {{0, 0}, {0, 0}, {3, 0}, {3, 3}};
  path.ends = {0, 3};
  const host::guid hatch = seed(st, host::hatch::type, &framed, host::hatch::counts_offset).guid();
  const host::guid polyline =
      seed(st, host::polyline::type, &path, host::polyline::counts_offset).guid();
  const host::guid circle = seed(st, host::circle::type, nullptr, 0).guid();
  if (host_undo_open(u"Sweep") != host::no_error) return;
  bool circle_stored = false;
  {
    // The inner block ends the life of the plan and its wrappers before the undo step is closed.
    Archi_plan plan(nullptr, 0, true);
    if (std::unique_ptr<Archi_element> e = plan.get_element(hatch, host::hatch::type)) {
      std::unique_ptr<Archi_elem_cutter> cutter = e->make_cutter();
      testkit::straight_cut_line line(0, 3, 1, 0);
      if (cutter && cutter->set_source(e.get())) {
        cutter->set_cutting_element(&line);
        // Each piece belongs to the caller, so the unique_ptr frees it whether or not its store
        // succeeds.
        for (int32_t side : {1, 2})
          for (uint32_t j = 0; j < cutter->piece_count(side); ++j)
            if (std::unique_ptr<Archi_element> piece{cutter->get_piece(side, j)})
              piece->store(nullptr, nullptr);
      }
    }
    if (std::unique_ptr<Archi_element> e = plan.get_element(circle, host::circle::type)) {
      if (Archi_circle* c = Archi_circle::from_element(e.get())) c->set_radius(2);
      circle_stored = e->store(nullptr, nullptr);
    }
    if (std::unique_ptr<Archi_element> e = plan.get_element(polyline, host::polyline::type)) {
      if (Archi_polyline* p = Archi_polyline::from_element(e.get())) {
        // Four points, (0,0), (1,1), (2,4) and (5,25), take the place of three, so counts and memo
        // both have to grow.
        Archi_path longer(5, false);
        for (double x : {0.0, 1.0, 2.0, 5.0}) longer.add_point(Archi_point(x, x * x, 0));
        p->set_path(longer);
      }
      e->store(nullptr, nullptr);
    }
  }
  host_undo_close();
  EXPECT_NE(st.find(hatch), nullptr);
  EXPECT_NE(st.find(polyline), nullptr);
  // A successful store replaces the circle, so its old GUID is only required after a refusal.
  if (!circle_stored) {
    EXPECT_NE(st.find(circle), nullptr) << "a refused store keeps the circle";
  }
  int32_t circles = 0;
  // Indices start at 1, and only those that still find an element count. A total of 1 means the
  // circle was neither lost nor doubled.
  for (int32_t i = 1; i <= st.count(host::circle::type); ++i)
    circles += st.find(host::circle::type, i) != nullptr;
  EXPECT_EQ(circles, 1);
}

TEST(hatch_element_sweep, failing_each_host_call_in_turn) {
  // The lower bound keeps the test from passing on a session that gave up after a few calls.
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 20u);
}

TEST(hatch_element_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 10u);
}

}  // namespace
