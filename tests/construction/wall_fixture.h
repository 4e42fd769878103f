// Walls for the wall tests: records with the fields the classes read, seeded into the simulated
// host the way its own create stores them (key and footprint counts), and doors and windows
// owned by a wall.
#pragma once
#include <memory>
#include <vector>

#include "framework/app/application.h"
#include "framework/construction/wall.h"
#include "framework/construction/wall_kinds.h"
#include "framework/elements/plan.h"
#include "host/wall_records.h"
#include "hostsim/elements/walls.h"
#include "kit/element_fixture.h"

namespace wall_test {

namespace wl = host::wall;

struct wall_line {
  double x1, y1, x2, y2;
  double base = 0;
  double arc = 0;
};

// A wall record of the kind along the line: 0.3 thick, 3 high, offset 0, location code 0.
inline host::element_record wall_record(const wall_line& l, uint32_t kind = wl::straight) {
  host::element_record r;
  r.set<host::element_header::type>(wl::type);
  r.set<wl::kind>(kind);
  r.set<wl::begin_x>(l.x1);
  r.set<wl::begin_y>(l.y1);
  r.set<wl::end_x>(l.x2);
  r.set<wl::end_y>(l.y2);
  r.set<wl::base_level>(l.base);
  r.set<wl::arc_angle>(l.arc);
  r.set<wl::thickness>(0.3);
  r.set<wl::end_thickness>(0.3);
  r.set<wl::height>(3);
  return r;
}

class wall_fixture : public testkit::element_fixture {
 protected:
  void TearDown() override {
    Archi_frame::the_application().close_project();
    element_fixture::TearDown();
  }
  // Stored as the host's create stores it.
  hostsim::stored_element& seed_wall(const host::element_record& r, hostsim::memo_parts memo = {}) {
    hostsim::stored_element& e = store().add(r, std::move(memo));
    hostsim::wall_stored(store(), e);
    return e;
  }
  // A door (type 5) or window (type 4) of the wall; the wall's bytes follow.
  hostsim::stored_element& seed_opening(uint32_t type, const host::guid& wall, double at) {
    host::element_record r;
    r.set<host::element_header::type>(type);
    r.set<host::opening::owner>(wall);
    r.set<host::opening::location>(at);
    hostsim::stored_element& e = store().add(r, {});
    hostsim::wall_stored(store(), e);
    return e;
  }
  Archi_frame::Archi_plan plan_{nullptr, 0, true};

  // The wall class the factory builds for the stored wall, in the plan.
  std::unique_ptr<Archi_frame::Archi_wall> wrap(const hostsim::stored_element& e) {
    return std::unique_ptr<Archi_frame::Archi_wall>(static_cast<Archi_frame::Archi_wall*>(
        Archi_frame::Archi_wall::creator(e.record, &plan_, nullptr)));
  }
};

}  // namespace wall_test
