// Doors, windows and the other library-part elements against the simulated host: the drafting
// fixture with walls and openings put straight into the store (the wall's bytes follow), the
// standard parts' indices, and counts of the live elements of a type.
#pragma once
#include <cstring>
#include <memory>
#include <string>

#include "drafting_fixture.h"
#include "framework/app/application.h"
#include "framework/drafting/door_window.h"
#include "host/opening_records.h"
#include "host/wall_records.h"
#include "hostsim/library/parameters.h"
#include "hostsim/elements/walls.h"
#include "library/placed_part_fixture.h"

namespace joinery_test {

using namespace Archi_frame;
namespace eh = host::element_header;
namespace jr = host::joinery;
namespace wl = host::wall;

// A single parameter of the type code as the host keeps it.
using placed_part_test::parameter;
constexpr uint32_t length_code = 2, integer_code = 1;

// The standard parts of a fresh host.
constexpr int32_t door_part = 1, window_part = 2, light_part = 3, zone_stamp_part = 5;

struct wall_spec {
  double x1 = 0, y1 = 0, x2 = 4, y2 = 0;
  double thickness = 0.3, end_thickness = 0.3;
  int32_t ref_line = 0;
  double offset = 0, end_offset = 0;
  uint32_t kind = wl::straight;
  double base = 0;
};

// An opening's own fields; the owner is the test's.
struct opening_spec {
  double location = 1, value_a = 0.9, height = 1.5, width = 1.2;
  unsigned char flag_a = 0, flag_b = 0;
};

class joinery_fixture : public drafting_test::drafting_fixture {
 protected:
  void TearDown() override {
    the_application().close_project();
    drafting_fixture::TearDown();
  }

  hostsim::stored_element& seed_wall(const wall_spec& w = {}) {
    host::element_record r;
    r.set<eh::type>(wl::type);
    r.set<eh::layer>(1);
    r.set<wl::kind>(w.kind);
    r.set<wl::begin_x>(w.x1);
    r.set<wl::begin_y>(w.y1);
    r.set<wl::end_x>(w.x2);
    r.set<wl::end_y>(w.y2);
    r.set<wl::base_level>(w.base);
    r.set<wl::thickness>(w.thickness);
    r.set<wl::end_thickness>(w.end_thickness);
    r.set<wl::ref_line_location>(w.ref_line);
    r.set<wl::offset>(w.offset);
    r.set<wl::end_offset>(w.end_offset);
    r.set<wl::height>(3);
    hostsim::stored_element& e = store().add(r, {});
    hostsim::wall_stored(store(), e);
    return e;
  }
  // A door or window of the wall placing its standard part, with that part's parameters.
  hostsim::stored_element& seed_opening(uint32_t type, const host::guid& wall,
                                        const opening_spec& o = {}) {
    host::element_record r = store().defaults(type, 0);
    hostsim::memo_parts memo = store().default_memo(type, 0);
    r.set<jr::owner>(wall);
    r.set<jr::location>(o.location);
    r.set<jr::value_a>(o.value_a);
    r.set<jr::height>(o.height);
    r.set<jr::width>(o.width);
    r.set<jr::flag_a>(o.flag_a);
    r.set<jr::flag_b>(o.flag_b);
    host::guid second;
    second.bytes[0] = 0x5e;
    r.set<jr::second_guid>(second);
    hostsim::stored_element& e = store().add(r, std::move(memo));
    hostsim::wall_stored(store(), e);
    return e;
  }
  // The element of the GUID as the factory builds it, read through the plan.
  std::unique_ptr<Archi_element> read(const host::guid& g) {
    const hostsim::stored_element* e = store().find(g);
    return e ? plan().get_element(g, e->type()) : nullptr;
  }
  template <class T>
  std::unique_ptr<T> read_as(const host::guid& g) {
    std::unique_ptr<Archi_element> e = read(g);
    if (!T::from_element(e.get())) return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(e.release()));
  }
  int32_t live(uint32_t type) {
    int32_t n = 0;
    for (int32_t i = 1; i <= store().count(type); ++i)
      if (store().find(type, i)) ++n;
    return n;
  }
  // Every live element of the store, of all types.
  int32_t live_elements() {
    int32_t n = 0;
    for (uint32_t t = 1; t <= host::element::last_type; ++t)
      if (hostsim::element_store::known_type(t)) n += live(t);
    return n;
  }
};

}  // namespace joinery_test
