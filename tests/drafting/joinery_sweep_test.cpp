// A fault sweep over the opening copies, the hole outlines, a door's store, a wall's duplicate
// with its openings and the four default creators: every host call, then every host-memory
// allocation, fails in turn. The answers are null, false or empty; no copy, temporary wall or
// half-made element is left in the host, nothing is thrown and nothing leaks.
#include <gmock/gmock.h>

#include <memory>

#include "framework/construction/wall.h"
#include "framework/drafting/door_window.h"
#include "framework/drafting/lamp.h"
#include "framework/drafting/zone.h"
#include "framework/elements/plan.h"
#include "host/opening_records.h"
#include "hostsim/elements/walls.h"
#include "kit/fault_sweep.h"
#include "library/placed_part_fixture.h"

namespace {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace jr = host::joinery;
namespace op = host::opening;

constexpr uint64_t most_runs = 600;

int32_t live_elements(hostsim::Host& h) {
  int32_t n = 0;
  for (uint32_t t = 1; t <= host::element::last_type; ++t)
    for (int32_t i = 1; i <= h.elements().count(t); ++i)
      if (h.elements().find(t, i)) ++n;
  return n;
}

// A wall (0, 0) to (8, 0) with a door and a window, put straight into the store.
struct seeded {
  host::guid wall, door, window;
};
seeded seed(hostsim::Host& h) {
  hostsim::element_store& store = h.elements();
  host::element_record w = store.defaults(host::wall::type, 0);
  w.set<host::wall::end_x>(8);
  hostsim::stored_element& wall = store.add(w, {});
  hostsim::wall_stored(store, wall);
  seeded s{wall.guid(), {}, {}};
  for (uint32_t type : {op::door_type, op::window_type}) {
    host::element_record r = store.defaults(type, 0);
    r.set<jr::owner>(s.wall);
    r.set<jr::location>(type == op::door_type ? 2 : 5);
    hostsim::stored_element& e = store.add(r, store.default_memo(type, 0));
    hostsim::wall_stored(store, e);
    (type == op::door_type ? s.door : s.window) = e.guid();
  }
  return s;
}

// The wrapper of a stored element; null when the read fails.
template <class T>
std::unique_ptr<T> wrapped(Archi_plan& plan, const host::guid& g, uint32_t type) {
  std::unique_ptr<Archi_element> e = plan.get_element(g, type);
  if (!T::from_element(e.get())) return nullptr;
  return std::unique_ptr<T>(static_cast<T*>(e.release()));
}

void session(hostsim::Host& h) {
  const seeded s = seed(h);
  if (!placed_part_test::project_made(true)) return;
  if (host_undo_open(u"Sweep") != host::no_error) {
    the_application().close_project();
    return;
  }
  {
    Archi_plan& plan = the_application().get_project().get_plan();
    if (auto door = wrapped<Archi_door>(plan, s.door, op::door_type)) {
      const int32_t before = live_elements(h);
      std::unique_ptr<Archi_joinery> copy(door->copy_to_wall(host::guid{}));
      EXPECT_EQ(live_elements(h), before + (copy ? 1 : 0)) << "copy_to_wall";
      const int32_t stored = live_elements(h);
      door->store(nullptr, nullptr);
      EXPECT_EQ(live_elements(h), stored) << "a door's store";
    }
    if (auto window = wrapped<Archi_window>(plan, s.window, op::window_type)) {
      const int32_t before = live_elements(h);
      window->hole_polygons();
      EXPECT_EQ(live_elements(h), before) << "hole_polygons";
    }
    if (auto wall = wrapped<Archi_wall>(plan, s.wall, host::wall::type)) {
      const int32_t before = live_elements(h);
      std::unique_ptr<Archi_wall> copy(wall->duplicate(true));
      if (!copy) {
        EXPECT_EQ(live_elements(h), before) << "a refused duplicate";
      }
    }
    host::libpart_record part;
    part.set<host::libpart::library_index>(1);
    delete Archi_door::default_creator(part, 0);
    part.set<host::libpart::library_index>(2);
    delete Archi_window::default_creator(part, 0);
    part.set<host::libpart::library_index>(3);
    delete Archi_lamp::default_creator(part, 0);
    part.set<host::libpart::library_index>(5);
    delete Archi_zone::default_creator(part, 0);
  }
  host_undo_close();
  the_application().close_project();
}

TEST(joinery_sweep, failing_each_host_call_in_turn) {
  EXPECT_GT(testkit::sweep_host_calls(session, most_runs), 40u);
}

TEST(joinery_sweep, failing_each_host_memory_allocation_in_turn) {
  EXPECT_GT(testkit::sweep_allocations(session, most_runs), 10u);
}

}  // namespace
